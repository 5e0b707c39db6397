# Helpers shared by the core library, the programs, the plug-ins and the tests.

# A program of the system: built into run/bin/<name>/ so that its own folder
# reaches ../../data and ../../plugins.
function(ze_add_program name)
    add_executable(${name} ${ARGN})
    target_link_libraries(${name} PRIVATE zelvan ze_warnings)
    set_target_properties(${name} PROPERTIES
        RUNTIME_OUTPUT_DIRECTORY ${ZE_RUN_BIN_DIR}/${name}
        BUILD_RPATH "\$ORIGIN/../../lib"
        INSTALL_RPATH "\$ORIGIN/../../lib")
endfunction()

# The module properties every plug-in library has: no "lib" prefix, hidden
# visibility, and a version script that leaves its two factory functions
# (Create<Kind>Factory, Destroy<Kind>Factory) as its only dynamic symbols.
function(ze_plugin_properties name)
    target_link_libraries(${name} PRIVATE zelvan ze_warnings)
    target_link_options(${name} PRIVATE
        "LINKER:--version-script=${PROJECT_SOURCE_DIR}/cmake/zelvan_plugin.map")
    set_target_properties(${name} PROPERTIES
        PREFIX ""
        CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON
        LINK_DEPENDS ${PROJECT_SOURCE_DIR}/cmake/zelvan_plugin.map)
endfunction()

# A plug-in: a loadable module named after the plug-in, exporting only its
# factory functions, laid out in run/plugins/<kind>/.
function(ze_add_plugin name kind)
    add_library(${name} MODULE ${ARGN})
    ze_plugin_properties(${name})
    set_target_properties(${name} PROPERTIES
        LIBRARY_OUTPUT_DIRECTORY ${ZE_RUN_PLUGIN_DIR}/${kind}
        BUILD_RPATH "\$ORIGIN/../../lib"
        INSTALL_RPATH "\$ORIGIN/../../lib")
    add_dependencies(ze_plugins ${name})
endfunction()

# A GoogleTest program. Each case runs in a working folder of its own, since
# the core library creates its log files in the working folder when it loads.
# Options: LIBS <targets...> to link more; SERIAL for a program whose cases
# take fixed ports and so run one at a time; OWN_SCREEN for a program whose
# cases each run on a virtual X server of their own (see ze_test_launcher.sh).
function(ze_add_gtest name)
    cmake_parse_arguments(ZT "SERIAL;OWN_SCREEN" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ZT_SOURCES})
    target_link_libraries(${name} PRIVATE zelvan ze_warnings GTest::gtest GTest::gtest_main
                          Threads::Threads ${ZT_LIBS})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    set(workdir ${CMAKE_BINARY_DIR}/testwork/${name})
    file(MAKE_DIRECTORY ${workdir})
    target_compile_definitions(${name} PRIVATE
        ZE_TEST_RUN_DIR="${ZE_RUN_DIR}"
        ZE_TEST_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    add_dependencies(${name} ze_run_tree)
    # Every case runs in a fresh working folder (see ze_test_launcher.sh).
    set_target_properties(${name} PROPERTIES
        CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/cmake/ze_test_launcher.sh)
    set(screen)
    if(ZT_OWN_SCREEN)
        set(screen ENVIRONMENT ZE_OWN_SCREEN=1)
    endif()
    gtest_discover_tests(${name}
        WORKING_DIRECTORY ${workdir}
        TEST_PREFIX "${name}."
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 60
        PROPERTIES TIMEOUT 300 RUN_SERIAL ${ZT_SERIAL} ${screen})
endfunction()

# A Google Benchmark program under bench/.
function(ze_add_bench name)
    add_executable(${name} ${ARGN})
    target_link_libraries(${name} PRIVATE zelvan ze_warnings benchmark::benchmark_main)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()
