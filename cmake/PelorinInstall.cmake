# cmake --install: the program in bin/, its Wine helper in libexec/pelorin/
# (the desktop files come from packaging/). And the Debian package:
# scripts/package.sh configures an installed build and runs cpack.
include_guard(GLOBAL)
include(GNUInstallDirs)

if(NOT TARGET pelorin)
    return()
endif()

install(TARGETS pelorin RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# A stripped install drops the compiler's notes too, as Debian's own tools do.
install(CODE "if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/pelorin\"
        COMMAND_ERROR_IS_FATAL ANY)
endif()")
if(TARGET pelorin_hamlog_bridge)
    # A Win32 program, run by wine: data to the system, so not executable.
    install(FILES ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/pelorin-hamlog-bridge.exe
        DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/pelorin)
endif()
if(PELORIN_PORTABLE)
    install(CODE [[message(WARNING "This build keeps its settings beside the executable: "
        "configure with -DPELORIN_PORTABLE=OFF for an installed program")]])
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pelorin)
set(CPACK_PACKAGE_VENDOR "The Pelorin contributors")
set(CPACK_PACKAGE_CONTACT "The Pelorin contributors <pelorin@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "post DX spots to the Kumovi cluster service")
# One line each, as they appear in the control file.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "Pelorin helps Japanese radio amateurs post DX spots to the Kumovi cluster"
    "service. The spot fields (callsign, frequency, operating style, mode, QTH"
    "and comment) are checked as they are confirmed, and the service's posting"
    "page is shown with the form already filled in. A spot can also be taken"
    "from Hamlog running under Wine.")
set(CPACK_STRIP_FILES TRUE)
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://github.com/pelorin/pelorin")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Beyond the libraries dpkg-shlibdeps finds: Wayland sessions, and a font
# that has Japanese.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-wayland, fonts-noto-cjk | fonts-japanese-gothic")
# Wine only for the Hamlog link; rigctld only for the rig link.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS wine)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS libhamlib-utils)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
set(CPACK_PELORIN_PORTABLE ${PELORIN_PORTABLE})
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/PelorinCPackOptions.cmake)
include(CPack)
