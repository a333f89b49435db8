# The program's version has one source: the VERSION of project() in the top CMakeLists.txt. This
# module hands it to the program at build time as a generated header, BuildVersion.h (namespace
# build: kVersionMajor, kVersionMinor, kVersionRevision, kVersion), which the target rwversion
# puts on the include path; the package (cmake/Package.cmake) takes PROJECT_VERSION itself.
# Included right after project(), by the program's build and by the test that builds a small
# project of another version through it.
if(NOT PROJECT_VERSION MATCHES "^[0-9]+\\.[0-9]+\\.[0-9]+$")
    message(FATAL_ERROR "project(${PROJECT_NAME} VERSION ${PROJECT_VERSION}): the version is "
                        "major.minor.revision, three whole numbers (4.0.5)")
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/BuildVersion.h.in
               ${PROJECT_BINARY_DIR}/generated/BuildVersion.h @ONLY)
add_library(rwversion INTERFACE)
target_include_directories(rwversion INTERFACE ${PROJECT_BINARY_DIR}/generated)
