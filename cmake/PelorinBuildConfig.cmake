# The choices of this build that the code needs, in one generated header
# (pelorin/build_config.h), so that changing one recompiles only its readers.
include_guard(GLOBAL)
include(GNUInstallDirs)

option(PELORIN_PORTABLE
    "Settings beside the executable and one instance per path (development build, a program run from its folder); OFF for an installed program"
    ON)
set(PELORIN_APP_ID "io.github.pelorin.Pelorin")

# A development build talks to the local stand-in; an installed program has
# no address until the user gives one. A value chosen by hand is kept when
# PELORIN_PORTABLE changes; the previous default is not.
if(PELORIN_PORTABLE)
    set(service_default "http://127.0.0.1:8631")
else()
    set(service_default "")
endif()
if(NOT DEFINED PELORIN_SERVICE_URL OR (DEFINED CACHE{PELORIN_SERVICE_URL_DEFAULT}
                                       AND PELORIN_SERVICE_URL STREQUAL PELORIN_SERVICE_URL_DEFAULT))
    set(PELORIN_SERVICE_URL "${service_default}" CACHE STRING
        "Base address (scheme, host, port) of the Kumovi service" FORCE)
endif()
set(PELORIN_SERVICE_URL_DEFAULT "${service_default}" CACHE INTERNAL "")

file(RELATIVE_PATH PELORIN_LIBEXEC_FROM_BIN
    ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBEXECDIR}/pelorin)

configure_file(${CMAKE_CURRENT_LIST_DIR}/build_config.h.in
    ${PROJECT_BINARY_DIR}/generated/pelorin/build_config.h @ONLY)
add_library(pelorin_build_config INTERFACE)
target_include_directories(pelorin_build_config INTERFACE ${PROJECT_BINARY_DIR}/generated)
