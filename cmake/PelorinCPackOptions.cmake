# Read by cpack. A portable build must not become a package: its settings
# would go beside the installed executable.
if(CPACK_PELORIN_PORTABLE)
    message(FATAL_ERROR "This build is portable: package with scripts/package.sh "
                        "(or configure with -DPELORIN_PORTABLE=OFF)")
endif()
