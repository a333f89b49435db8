# The staged program folder as one target, and the Debian package made from it.
#
#   cmake --build build --target program   everything the staged folder holds (tools/run)
#   tools/package                          build/rollwerk405_<version>_<arch>.deb
#
# The package: the staged folder under /opt/rollwerk405 (binaries stripped) without Data/, Import/
# or Export/, so never a working database, with the shipped database as Template/RADUZU.mdb; the
# launcher /usr/bin/rollwerk405 (packaging/rollwerk405), which gives each user a program folder of
# their own; a desktop entry, an icon and a manual page; the copyright file, the changelog and
# README's section on the working database (working-database.md) in /usr/share/doc/rollwerk405.
# All paths are relative to the package's root. The dependencies are those dpkg-shlibdeps finds for
# the libraries the binaries link, and what the program loads at run time without linking it.

get_property(RW_STAGED_TARGETS GLOBAL PROPERTY RW_STAGED_TARGETS)

add_custom_target(program)
foreach(target ${RW_STAGED_TARGETS} database rwhelp rwreports)
    add_dependencies(program ${target})
    if(TARGET register_${target})
        add_dependencies(program register_${target})
    endif()
endforeach()

set(RW_PACKAGE_FOLDER opt/rollwerk405)

# The manual page names the project's version (its @PROJECT_VERSION@, filled in here) and carries
# README's "The working database" in its section of that name; the package's documentation
# carries the same section as README gives it (working-database.md). Both are taken from
# README.md whenever it changes (cmake/ReadmeSection.cmake), never kept as a copy of their own.
configure_file(${PROJECT_SOURCE_DIR}/packaging/rollwerk405.1
               ${CMAKE_BINARY_DIR}/packaging/rollwerk405.1.in @ONLY)
set(RW_WORKING_DATABASE_DOC ${CMAKE_BINARY_DIR}/packaging/working-database.md)
add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/packaging/rollwerk405.1 ${RW_WORKING_DATABASE_DOC}
    COMMAND ${CMAKE_COMMAND} -DREADME=${PROJECT_SOURCE_DIR}/README.md
            -DVERSION=${PROJECT_VERSION} -DDOC=${RW_WORKING_DATABASE_DOC}
            -DMAN_IN=${CMAKE_BINARY_DIR}/packaging/rollwerk405.1.in
            -DMAN=${CMAKE_BINARY_DIR}/packaging/rollwerk405.1
            -P ${PROJECT_SOURCE_DIR}/cmake/ReadmeSection.cmake
    DEPENDS ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/cmake/ReadmeSection.cmake
            ${CMAKE_BINARY_DIR}/packaging/rollwerk405.1.in
    COMMENT "Taking the working database's section from README.md"
    VERBATIM)
set(RW_MAN_PAGE ${CMAKE_BINARY_DIR}/packaging/rollwerk405.1.gz)
add_custom_command(
    OUTPUT ${RW_MAN_PAGE}
    COMMAND sh -c "gzip -9n < '${CMAKE_BINARY_DIR}/packaging/rollwerk405.1' > '${RW_MAN_PAGE}'"
    DEPENDS ${CMAKE_BINARY_DIR}/packaging/rollwerk405.1
    COMMENT "Compressing the manual page"
    VERBATIM)

# Who answers for the package: the Maintainer of its control file and the signature of its
# changelog.
set(RW_PACKAGE_MAINTAINER "Rollwerk maintainers <maintainers@rollwerk.example>"
    CACHE STRING "The package's maintainer, as: name <mail address>")
# The changelog: an entry for each release, newest first, each dated when it was raised and
# signed by the maintainer. Its first entry must be the project's version: a release adds it there
# (README, "Releases"). A version without a Debian revision makes a native package, whose
# changelog is changelog.gz.
file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/changelog.in RW_CHANGELOG_TOP LIMIT_COUNT 1
     REGEX "^rollwerk405 \\([^)]*\\) ")
string(REGEX REPLACE "^rollwerk405 \\(([^)]*)\\) .*" "\\1" RW_CHANGELOG_TOP "${RW_CHANGELOG_TOP}")
if(NOT RW_CHANGELOG_TOP STREQUAL PROJECT_VERSION)
    message(FATAL_ERROR "packaging/changelog.in begins with release '${RW_CHANGELOG_TOP}': its "
                        "first entry is of the release being built, ${PROJECT_VERSION}")
endif()
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in
               ${CMAKE_BINARY_DIR}/packaging/changelog @ONLY)
set(RW_CHANGELOG ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(
    OUTPUT ${RW_CHANGELOG}
    COMMAND sh -c "gzip -9n < '${CMAKE_BINARY_DIR}/packaging/changelog' > '${RW_CHANGELOG}'"
    DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog
    COMMENT "Compressing the changelog"
    VERBATIM)
# What tools/package needs built before the package is put together.
add_custom_target(package_files ALL DEPENDS ${RW_MAN_PAGE} ${RW_CHANGELOG} ${RW_WORKING_DATABASE_DOC})
add_dependencies(package_files program)

install(TARGETS ${RW_STAGED_TARGETS}
        RUNTIME DESTINATION ${RW_PACKAGE_FOLDER}
        LIBRARY DESTINATION ${RW_PACKAGE_FOLDER})
install(DIRECTORY ${RW_STAGE_DIR}/Reports ${RW_STAGE_DIR}/Help DESTINATION ${RW_PACKAGE_FOLDER})
install(FILES ${RW_DATABASE_TEMPLATE} DESTINATION ${RW_PACKAGE_FOLDER}/Template)
install(PROGRAMS ${PROJECT_SOURCE_DIR}/packaging/rollwerk405 DESTINATION usr/bin)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/rollwerk405.desktop
        DESTINATION usr/share/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/rollwerk405.svg
        DESTINATION usr/share/icons/hicolor/scalable/apps)
install(FILES ${RW_MAN_PAGE} DESTINATION usr/share/man/man1)
# The program states no licence of its own: its copyright file says all rights are reserved.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${RW_CHANGELOG} ${RW_WORKING_DATABASE_DOC}
        DESTINATION usr/share/doc/rollwerk405)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME rollwerk405)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${RW_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "school-finance data of local education agencies, from entry to submission")
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "The desktop program with which the local education agencies of a state enter,\n"
    "calculate, check, print, certify and submit their attendance, revenue-limit,\n"
    "tax and special-education data for the state's school-finance apportionment.")
set(CPACK_PACKAGING_INSTALL_PREFIX /)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The program's own libraries, which its binaries find beside themselves ($ORIGIN).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${RW_STAGE_DIR})
# Loaded at run time, not linked: the toolkit's X platform, and the fonts the layouts are made for.
# SQLite from 3.37 on, the first release with every call the binaries make of it (the newest,
# sqlite3_total_changes64, counts the rows a statement changed; tests/package checks the binaries'
# SQLite symbols against this); the record of the program's writes also needs to hear when a
# checkpoint begins (SQLITE_FCNTL_CKPT_START, from 3.32), which an earlier library never says.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation2, libsqlite3-0 (>= 3.37)")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
