# The Windows package: `cmake --build --preset mingw-i686 --target package` leaves
# corvane-sensors-tool-<version>-win32.zip (win64 for the x86_64 build) in the build folder, with
# the executable at its top, a sample corvanetool.ini, README.txt and LICENSE.txt, and our
# simulated phone in a subfolder `simulator/`, so that it never lies beside the executable under
# the maker's library's name (the simulator's own install rule puts it there). Beside the zip,
# SHA256SUMS holds its SHA-256 sum, which README.txt tells the technician to compare.
#
# The zip is reproducible: the programs carry no link time (CompilerOptions.cmake), and
# packaging/windows/finish-zip.py writes the zip CPack made again with its entries in name order,
# all dated with the last commit's date, with fixed permissions and no builder's user ids.

if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(_corvane_package_system win32)
    set(CORVANE_PACKAGE_BITS 32)
else()
    set(_corvane_package_system win64)
    set(CORVANE_PACKAGE_BITS 64)
endif()
set(CPACK_PACKAGE_FILE_NAME "corvane-sensors-tool-${PROJECT_VERSION}-${_corvane_package_system}")
set(CORVANE_PACKAGE_FILE "${CPACK_PACKAGE_FILE_NAME}.zip")

# Text files with the line ends of the platform.
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/corvanetool.ini
               ${PROJECT_BINARY_DIR}/package/corvanetool.ini @ONLY NEWLINE_STYLE CRLF)
install(FILES ${PROJECT_BINARY_DIR}/package/corvanetool.ini DESTINATION . COMPONENT tool)
set(CORVANE_VERSION ${PROJECT_VERSION})
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/README.txt
               ${PROJECT_BINARY_DIR}/package/README.txt @ONLY NEWLINE_STYLE CRLF)
install(FILES ${PROJECT_BINARY_DIR}/package/README.txt DESTINATION . COMPONENT tool)
# LICENSE holds no @ or ${...}: configuring only changes its line ends.
configure_file(${PROJECT_SOURCE_DIR}/LICENSE
               ${PROJECT_BINARY_DIR}/package/LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
install(FILES ${PROJECT_BINARY_DIR}/package/LICENSE.txt DESTINATION . COMPONENT tool)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME corvane-sensors-tool)
set(CPACK_PACKAGE_VENDOR "Corvane")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_ARCHIVE_COMPONENT_INSTALL OFF)
set(CPACK_COMPONENTS_ALL tool simulator Unspecified)
# The release programs are stripped as they are linked (-s). Stripping them again here would write
# the time of the strip into their PE headers.
set(CPACK_STRIP_FILES OFF)

# After CPack: the zip written again reproducibly, and SHA256SUMS. CPack hands the script only
# variables named CPACK_*.
find_program(CORVANE_PYTHON3 python3 REQUIRED)
set(CPACK_CORVANE_PYTHON3 ${CORVANE_PYTHON3})
set(CPACK_CORVANE_SOURCE_DIR ${PROJECT_SOURCE_DIR})
# Where the zip lands, and SHA256SUMS with it (the script sees the zip still in CPack's own folder).
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR})
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/packaging/windows/FinishZip.cmake)
include(CPack)
