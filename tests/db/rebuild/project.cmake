# A project of the database folder alone, which RebuildTest.cpp configures and builds as the
# program's build does (it is copied into the test's folder as CMakeLists.txt): -DRW_DB_SOURCE
# names a copy of db/, -DRW_FILES_SOURCE the program's platform/files, which the database tools
# make their files with; the staged program folder is <build>/stage.
cmake_minimum_required(VERSION 3.25)
project(RebuildCheck LANGUAGES C CXX)
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
find_package(SQLite3 REQUIRED)
set(RW_STAGE_DIR ${CMAKE_BINARY_DIR}/stage)
# As cmake/Rollwerk.cmake has it: a shared library of the program goes into the staged folder.
function(rw_stage target)
    set_target_properties(${target} PROPERTIES
        LIBRARY_OUTPUT_DIRECTORY ${RW_STAGE_DIR}
        RUNTIME_OUTPUT_DIRECTORY ${RW_STAGE_DIR})
endfunction()
add_subdirectory(${RW_FILES_SOURCE} files)
add_subdirectory(${RW_DB_SOURCE} db)
