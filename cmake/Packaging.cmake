# Install rules for the desktop integration and the Debian packages built by CPack.
#
# Two packages come out of `cmake --build <dir> --target package` (or `cpack -G DEB` there):
#   corvane-sensors-tool            the tool, its icons, desktop entry, AppStream entry and manual
#   corvane-sensors-tool-simulator  the simulated service library, in the tool's private folder
# Both carry the licence (copyright) and the change log (changelog.gz) in their documentation
# folder, and neither has maintainer scripts: the private folder is no folder of the loader's.
# The installed tool finds the simulator through its run path
# ($ORIGIN/../${CORVANE_INSTALL_PRIVATE_LIBDIR}), so both must use one install prefix; CPack
# installs both under /usr.

set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(_corvane_app_id org.corvane.sensors_tool)
set(_corvane_generated ${PROJECT_BINARY_DIR}/packaging)

# The icon: the picture itself, and the PNG sizes the executable's resources are drawn at
# (src/CMakeLists.txt), for icon themes and menus that draw no SVG.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/corvane-sensors-tool.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        COMPONENT tool)
get_property(_corvane_icon_pngs GLOBAL PROPERTY CORVANE_APPLICATION_ICON_FILES)
if(NOT _corvane_icon_pngs)
    message(FATAL_ERROR "Packaging: the PNG icons of the executable are not defined")
endif()
foreach(png IN LISTS _corvane_icon_pngs)
    get_filename_component(size ${png} NAME_WE)
    install(FILES ${png}
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME corvane-sensors-tool.png
            COMPONENT tool)
endforeach()

# The menu entry and the software centres' entry, both named after the application's id (the
# window names the same desktop entry, src/platform/qt/Application.cpp).
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${_corvane_app_id}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
        COMPONENT tool)
configure_file(${PROJECT_SOURCE_DIR}/packaging/${_corvane_app_id}.metainfo.xml.in
               ${_corvane_generated}/${_corvane_app_id}.metainfo.xml @ONLY)
install(FILES ${_corvane_generated}/${_corvane_app_id}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
        COMPONENT tool)

# The manual page and the change log, compressed as Debian wants them: at the highest level, and
# without the file's name and time (gzip -n), so that a package comes out the same each time.
find_program(CORVANE_GZIP gzip REQUIRED)
set(_corvane_simulator_path
    "${CPACK_PACKAGING_INSTALL_PREFIX}/${CORVANE_INSTALL_PRIVATE_LIBDIR}/Bfb95eg.dll")
string(REPLACE "-" "\\-" CORVANE_MAN_SIMULATOR_PATH "${_corvane_simulator_path}")
configure_file(${PROJECT_SOURCE_DIR}/packaging/corvane-sensors-tool.1.in
               ${_corvane_generated}/corvane-sensors-tool.1 @ONLY)
set(_corvane_man_gz ${_corvane_generated}/corvane-sensors-tool.1.gz)
set(_corvane_changelog_gz ${_corvane_generated}/changelog.gz)
add_custom_command(OUTPUT ${_corvane_man_gz}
    COMMAND ${CORVANE_GZIP} -9 -n -c ${_corvane_generated}/corvane-sensors-tool.1 > ${_corvane_man_gz}
    DEPENDS ${_corvane_generated}/corvane-sensors-tool.1 VERBATIM)
add_custom_command(OUTPUT ${_corvane_changelog_gz}
    COMMAND ${CORVANE_GZIP} -9 -n -c ${PROJECT_SOURCE_DIR}/CHANGELOG > ${_corvane_changelog_gz}
    DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG VERBATIM)
add_custom_target(corvane_package_documents ALL DEPENDS ${_corvane_man_gz} ${_corvane_changelog_gz})
install(FILES ${_corvane_man_gz} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT tool)

# The machine-readable copyright file: the licence's own text, each line indented, an empty line
# as " .".
string(STRIP "${CORVANE_LICENSE_PERMISSION}" _corvane_permission)
string(REPLACE "\n\n" "\n.\n" _corvane_permission "${_corvane_permission}")
string(REPLACE "\n" "\n " _corvane_permission "${_corvane_permission}")
set(CORVANE_DEBIAN_LICENSE_TEXT " ${_corvane_permission}")
configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/copyright.in
               ${_corvane_generated}/copyright @ONLY)
foreach(component tool simulator)
    if(component STREQUAL "tool")
        set(package corvane-sensors-tool)
    else()
        set(package corvane-sensors-tool-${component})
    endif()
    install(FILES ${_corvane_generated}/copyright ${_corvane_changelog_gz}
            DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package}
            COMPONENT ${component})
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME corvane-sensors-tool)
set(CPACK_PACKAGE_VENDOR "Corvane")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${CORVANE_DEBIAN_MAINTAINER}")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CORVANE_DEBIAN_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${CORVANE_PROJECT_URL}")
# Library dependencies come from dpkg-shlibdeps (needs the `file` program and dpkg-dev).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

# Install rules without a component (the executable's) belong to the tool's package: the group
# "tool" packs the components "tool" and "Unspecified" together, "simulator" packs alone.
include(CPackComponent)
cpack_add_component_group(tool)
cpack_add_component_group(simulator)
cpack_add_component(tool GROUP tool)
cpack_add_component(simulator GROUP simulator)
get_cmake_property(_corvane_install_components COMPONENTS)
set(CPACK_COMPONENTS_ALL tool simulator)
if("Unspecified" IN_LIST _corvane_install_components)
    cpack_add_component(Unspecified GROUP tool)
    list(APPEND CPACK_COMPONENTS_ALL Unspecified)
endif()
set(CPACK_COMPONENTS_GROUPING ONE_PER_GROUP)

# Each package has its own description: the first line is its summary, an empty line starts a
# paragraph. CPACK_PACKAGE_DESCRIPTION_SUMMARY stays unset: CPack would put it in front of both.
set(CPACK_DEBIAN_TOOL_PACKAGE_NAME corvane-sensors-tool)
# Arial in the window resolves to Liberation Sans only when these fonts are present.
set(CPACK_DEBIAN_TOOL_PACKAGE_DEPENDS "fonts-liberation")
set(CPACK_DEBIAN_TOOL_PACKAGE_RECOMMENDS "corvane-sensors-tool-simulator")
set(CPACK_DEBIAN_TOOL_DESCRIPTION
    "Service tool for the sensors of a phone on a serial port
Corvane Sensors Tool brings a mobile phone attached to a serial port into
service mode through the phone maker's service library Bfb95eg.dll, shows the
phone's identification, watches six sensor values (three battery voltages and
the battery, environment and VCXO temperatures), and reads, edits, writes and
saves the phone's 20-byte sensor calibration block.

The tool reads corvanetool.ini from its working folder and writes its run log
there. Install corvane-sensors-tool-simulator to use it without a phone.")

set(CPACK_DEBIAN_SIMULATOR_PACKAGE_NAME corvane-sensors-tool-simulator)
# Both packages come from one source, whose change log they carry.
set(CPACK_DEBIAN_SIMULATOR_PACKAGE_SOURCE corvane-sensors-tool)
set(CPACK_DEBIAN_SIMULATOR_DESCRIPTION
    "Simulated phone service library for Corvane Sensors Tool
A stand-in for the phone maker's service library Bfb95eg.dll that simulates
one phone on one serial port, so that Corvane Sensors Tool can be learnt,
demonstrated and tested without a phone. No serial port or device is touched.
Scenario files (CORVANE_SIM_SCENARIO) set the phone's behaviour, and a call
journal (CORVANE_SIM_JOURNAL) records every call the tool makes.")

# A source package holds the tree without build folders and version-control data.
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build[^/]*/" "/out/" "\\\\.swp$")

include(CPack)
