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

# What every registered test process gets in its environment: the fonts the layouts are designed
# for, a test run's flag, and in the sanitizer build the sanitizers' options, so that plain ctest
# runs that build as tools/test --sanitize does. Its temporary folder and its print system are its
# own, made by the test main (tests/support/TestMain.cpp) for each process, that is for each test:
# a folder of the process's own in the temporary folder it is given (a short path: sockets are made
# in it), so that no test takes another's folders. A registration of a test program of another
# kind (add_test) gives its tests the same with
#   set_tests_properties(<test> PROPERTIES ENVIRONMENT "${RW_TEST_ENVIRONMENT}").
set(RW_TEST_ENVIRONMENT
    "ROLLWERK_TEST=1;FONTCONFIG_FILE=${PROJECT_SOURCE_DIR}/tools/fontconfig/fonts.conf")
if(RW_SANITIZE)
    # Qt and fontconfig keep caches for the whole process: leaks at exit are theirs, not ours.
    list(APPEND RW_TEST_ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0:abort_on_error=0"
         "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
endif()

# rw_add_test(<name> LIBS <libs...> [DIR <dir>] [APPLICATION widgets|forms] [DESIGN_FONT]
#             [CHILD <function> <header>] [DESKTOP]): a GoogleTest executable from every .cpp of
# the current folder (or DIR) and the one test main (tests/support/TestMain.cpp), registered with
# CTest test by test, each test a process of its own. The settings say what the folder's tests
# need of the main: the application object (none unless told; `forms` is the program's own, with
# its event boundary), the design font as the default font, a child-process mode ("--child" runs
# <function>, declared in <header>), an X server of the tests' own (DESKTOP, with widgets). The
# main gives every process its own temporary folder and no print system of the machine.
function(rw_add_test name)
    cmake_parse_arguments(ARG "DESIGN_FONT;DESKTOP" "DIR;APPLICATION;SERIAL" "LIBS;CHILD" ${ARGN})
    if(NOT ARG_DIR)
        set(ARG_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    endif()
    if(EXISTS ${ARG_DIR}/main.cpp)
        message(FATAL_ERROR "${ARG_DIR}/main.cpp: the tests share one main "
                            "(tests/support/TestMain.cpp); say what differs as a setting of "
                            "rw_add_test (cmake/Rollwerk.cmake)")
    endif()
    file(GLOB srcs CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
    add_executable(${name} ${srcs} ${PROJECT_SOURCE_DIR}/tests/support/TestMain.cpp)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} rwexchange GTest::gtest GTest::gmock)
    set(application 0)
    if(ARG_DESKTOP AND NOT ARG_APPLICATION)
        set(ARG_APPLICATION widgets)
    endif()
    if(ARG_APPLICATION STREQUAL "widgets")
        set(application 1)
        target_link_libraries(${name} PRIVATE Qt6::Widgets)
    elseif(ARG_APPLICATION STREQUAL "forms")
        set(application 2)
        target_link_libraries(${name} PRIVATE rwforms)
    elseif(ARG_APPLICATION)
        message(FATAL_ERROR "rw_add_test(${name}): APPLICATION is widgets or forms")
    endif()
    target_compile_definitions(${name} PRIVATE RW_TEST_APPLICATION=${application})
    if(ARG_DESIGN_FONT)
        target_link_libraries(${name} PRIVATE rwforms)
        target_compile_definitions(${name} PRIVATE RW_TEST_DESIGN_FONT=1)
    endif()
    if(ARG_DESKTOP)
        target_link_libraries(${name} PRIVATE rwdesktop)
        target_compile_definitions(${name} PRIVATE RW_TEST_DESKTOP=1)
    endif()
    if(ARG_CHILD)
        list(GET ARG_CHILD 0 child_function)
        list(GET ARG_CHILD 1 child_header)
        target_compile_definitions(${name} PRIVATE RW_TEST_CHILD=${child_function}
                                   RW_TEST_CHILD_HEADER="${child_header}")
    endif()
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    target_compile_definitions(${name} PRIVATE
        RW_SOURCE_DIR="${PROJECT_SOURCE_DIR}" RW_STAGE_DIR="${RW_STAGE_DIR}"
        RW_BINARY_DIR="${CMAKE_BINARY_DIR}")
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST)
    # The discovery passes its properties on as a list of words, so a list-valued property loses
    # all but its first item there: the environment is set on the tests it found (its list
    # ${name}_TESTS), by a file that CTest reads after the discovery's own.
    set(env_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_environment.cmake)
    # SERIAL: the tests whose names match it run alone (a test that loads every core of the
    # machine on purpose, or one whose peer's answers the rest of the suite's load would delay).
    set(serial "")
    if(ARG_SERIAL)
        set(serial
            "  foreach(t IN LISTS ${name}_TESTS)\n"
            "    if(t MATCHES [==[${ARG_SERIAL}]==])\n"
            "      set_tests_properties(\"\${t}\" PROPERTIES RUN_SERIAL TRUE)\n"
            "    endif()\n"
            "  endforeach()\n")
        string(CONCAT serial ${serial})
    endif()
    file(WRITE ${env_file}
         "if(${name}_TESTS)\n"
         "  set_tests_properties(\${${name}_TESTS} PROPERTIES ENVIRONMENT [==[${RW_TEST_ENVIRONMENT}]==])\n"
         "${serial}"
         "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${env_file})
endfunction()
