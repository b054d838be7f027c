# What every package says about the project, read once from the files that hold it:
#   CORVANE_COPYRIGHT            "Copyright (c) <years> <holder>", the notice in LICENSE
#   CORVANE_COPYRIGHT_HOLDER     "<years> <holder>", as the Debian copyright file writes it
#   CORVANE_LICENSE_PERMISSION   LICENSE from the permission notice on (without title and notice)
#   CORVANE_RELEASE_DATE         the date of the newest CHANGELOG entry, YYYY-MM-DD
#   CORVANE_APPSTREAM_RELEASES   one <release> line per CHANGELOG entry, newest first
# and the project's addresses, which the packages name (cache variables, to be set once the
# project has its own).
# CHANGELOG is the project's change log in the Debian format, one entry per version; the newest
# must be this version, or the packages would describe another one.

set(CORVANE_DEBIAN_MAINTAINER "Corvane Sensors Tool maintainers <sensors-tool@corvane.org>"
    CACHE STRING "Maintainer field of the Debian packages")
set(CORVANE_PROJECT_URL "https://corvane.org/sensors-tool/"
    CACHE STRING "The project's web address, ending in /: the packages' home page, with the \
screenshot software centres show (screenshot.png, a copy of docs/screenshot.png)")

# Folders made by an install have these permissions whatever the umask, so that packages come out
# the same on every machine.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/CHANGELOG)

file(READ ${PROJECT_SOURCE_DIR}/LICENSE _corvane_license)
if(NOT _corvane_license MATCHES "\n(Copyright \\(c\\) ([^\n]+))\n\n(Permission[^\n]*\n.*)$")
    message(FATAL_ERROR "LICENSE: no \"Copyright (c) ...\" line followed by the permission notice")
endif()
set(CORVANE_COPYRIGHT "${CMAKE_MATCH_1}")
set(CORVANE_COPYRIGHT_HOLDER "${CMAKE_MATCH_2}")
set(CORVANE_LICENSE_PERMISSION "${CMAKE_MATCH_3}")

file(READ ${PROJECT_SOURCE_DIR}/CHANGELOG _corvane_changelog)
string(REGEX MATCHALL "(^|\n)corvane-sensors-tool \\([^)\n]+\\)" _corvane_versions
       "${_corvane_changelog}")
string(REGEX MATCHALL "\n -- [^\n]+" _corvane_trailers "${_corvane_changelog}")
list(LENGTH _corvane_versions _corvane_version_count)
list(LENGTH _corvane_trailers _corvane_trailer_count)
if(_corvane_version_count EQUAL 0 OR NOT _corvane_version_count EQUAL _corvane_trailer_count)
    message(FATAL_ERROR "CHANGELOG: ${_corvane_version_count} entry headings, "
                        "${_corvane_trailer_count} closing lines")
endif()
set(_corvane_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
set(CORVANE_APPSTREAM_RELEASES "")
math(EXPR _corvane_last "${_corvane_version_count} - 1")
foreach(index RANGE ${_corvane_last})
    list(GET _corvane_versions ${index} heading)
    list(GET _corvane_trailers ${index} trailer)
    string(REGEX REPLACE ".*\\((.*)\\)" "\\1" version "${heading}")
    if(NOT trailer MATCHES "  [A-Z][a-z][a-z], ([0-9]?[0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
        message(FATAL_ERROR "CHANGELOG: no date in \"${trailer}\"")
    endif()
    set(day "${CMAKE_MATCH_1}")
    set(month_name "${CMAKE_MATCH_2}")
    set(year "${CMAKE_MATCH_3}")
    list(FIND _corvane_months "${month_name}" month)
    if(month LESS 0)
        message(FATAL_ERROR "CHANGELOG: no month \"${month_name}\" in \"${trailer}\"")
    endif()
    math(EXPR month "${month} + 1")
    string(REGEX REPLACE "^(.)$" "0\\1" month "${month}")
    string(REGEX REPLACE "^(.)$" "0\\1" day "${day}")
    set(date "${year}-${month}-${day}")
    if(index EQUAL 0)
        if(NOT version STREQUAL PROJECT_VERSION)
            message(FATAL_ERROR "CHANGELOG: the newest entry is ${version}, the project is "
                                "${PROJECT_VERSION}: add an entry for this version")
        endif()
        set(CORVANE_RELEASE_DATE "${date}")
    else()
        string(APPEND CORVANE_APPSTREAM_RELEASES "\n")
    endif()
    string(APPEND CORVANE_APPSTREAM_RELEASES "    <release version=\"${version}\" date=\"${date}\"/>")
endforeach()
