# Helpers shared by the folders' CMakeLists.

# Put a shared library or executable into the staged program folder (and so into the package,
# cmake/Package.cmake).
function(rw_stage target)
    set_target_properties(${target} PROPERTIES
        LIBRARY_OUTPUT_DIRECTORY ${RW_STAGE_DIR}
        RUNTIME_OUTPUT_DIRECTORY ${RW_STAGE_DIR})
    set_property(GLOBAL APPEND PROPERTY RW_STAGED_TARGETS ${target})
endfunction()

# rw_sources(<var> <dir>...): every .cpp below the given folders (relative to the current source dir).
function(rw_sources var)
    set(result)
    foreach(dir ${ARGN})
        file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
        list(APPEND result ${found})
    endforeach()
    set(${var} ${result} PARENT_SCOPE)
endfunction()

# rw_add_test(<name> LIBS <libs...> [DIR <dir>]): a GoogleTest executable from every .cpp of the
# current folder (or DIR), registered with CTest test by test. The tests see no print system of
# the machine: CUPS_SERVER names a socket where none listens (tests that print to a printer start
# a scheduler of their own).
function(rw_add_test name)
    cmake_parse_arguments(ARG "" "DIR" "LIBS" ${ARGN})
    if(NOT ARG_DIR)
        set(ARG_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    endif()
    file(GLOB srcs CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
    add_executable(${name} ${srcs})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock)
    if(NOT EXISTS ${ARG_DIR}/main.cpp)
        target_link_libraries(${name} PRIVATE GTest::gtest_main)
    endif()
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    target_compile_definitions(${name} PRIVATE
        RW_SOURCE_DIR="${PROJECT_SOURCE_DIR}" RW_STAGE_DIR="${RW_STAGE_DIR}"
        RW_BINARY_DIR="${CMAKE_BINARY_DIR}")
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
        PROPERTIES ENVIRONMENT
        "QT_QPA_PLATFORM=offscreen;ROLLWERK_TEST=1;FONTCONFIG_FILE=${PROJECT_SOURCE_DIR}/tools/fontconfig/fonts.conf;CUPS_SERVER=${CMAKE_BINARY_DIR}/no-print-system/cups.sock")
endfunction()
