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

# Test programs whose cases take fixed UDP ports (the remote-control devices
# of the shipped projects, TUIO's 3333) run each case in a network namespace
# of its own, with a loopback of its own, where this machine lets a process
# make one: the cases then run side by side. Where it does not, they run one
# at a time. ZE_OWN_NET holds the unshare options found to work.
if(NOT DEFINED ZE_OWN_NET)
    set(own_net "")
    find_program(ZE_UNSHARE unshare)
    find_program(ZE_IP ip PATHS /usr/sbin /sbin)
    if(ZE_UNSHARE AND ZE_IP)
        foreach(options "--net" "--net --map-root-user")
            separate_arguments(args UNIX_COMMAND "${options}")
            execute_process(COMMAND ${ZE_UNSHARE} ${args} ${ZE_IP} link set lo up
                            RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
            if(result EQUAL 0)
                set(own_net "${options}")
                break()
            endif()
        endforeach()
    endif()
    set(ZE_OWN_NET "${own_net}" CACHE STRING
        "unshare options giving a test case a network namespace of its own (empty: none)")
    if(own_net)
        message(STATUS "Cases on fixed ports: each in a network namespace of its own")
    else()
        message(STATUS "Cases on fixed ports: one at a time (no network namespace here)")
    endif()
endif()

# The ctest properties of a program whose cases take fixed ports, into
# <out>: a namespace each or one at a time (see above), and a screen each (a
# case in a namespace of its own gets one with it: a list of two variables
# would not pass through gtest_discover_tests whole).
function(ze_fixed_port_properties out)
    if(ZE_OWN_NET)
        set(${out} RUN_SERIAL FALSE ENVIRONMENT "ZE_OWN_NET=${ZE_OWN_NET}" PARENT_SCOPE)
    else()
        set(${out} RUN_SERIAL TRUE ENVIRONMENT "ZE_OWN_SCREEN=1" PARENT_SCOPE)
    endif()
endfunction()

# A GoogleTest program. Each case runs in a working folder of its own, since
# the core library creates its log files in the working folder when it loads.
# Options: LIBS <targets...> to link more; FIXED_PORTS for a program whose
# cases take fixed ports (see ze_fixed_port_properties); OWN_SCREEN for a
# program whose cases each run on a virtual X server of their own (see
# ze_test_launcher.sh); ALONE <filter> for cases (a GoogleTest filter) that
# change what the whole machine's user meets, which run with no other case
# beside them.
function(ze_add_gtest name)
    cmake_parse_arguments(ZT "FIXED_PORTS;OWN_SCREEN" "ALONE" "SOURCES;LIBS" ${ARGN})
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
    set(properties RUN_SERIAL FALSE)
    if(ZT_FIXED_PORTS)
        ze_fixed_port_properties(properties)
    elseif(ZT_OWN_SCREEN)
        set(properties RUN_SERIAL FALSE ENVIRONMENT ZE_OWN_SCREEN=1)
    endif()
    set(filter)
    if(ZT_ALONE)
        set(filter TEST_FILTER "-${ZT_ALONE}")
    endif()
    gtest_discover_tests(${name}
        WORKING_DIRECTORY ${workdir}
        TEST_PREFIX "${name}."
        ${filter}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 60
        PROPERTIES TIMEOUT 300 ${properties})
    if(ZT_ALONE)
        # (The last RUN_SERIAL given holds.)
        list(APPEND properties RUN_SERIAL TRUE)
        gtest_discover_tests(${name}
            WORKING_DIRECTORY ${workdir}
            TEST_PREFIX "${name}."
            TEST_FILTER "${ZT_ALONE}"
            DISCOVERY_MODE PRE_TEST
            DISCOVERY_TIMEOUT 60
            PROPERTIES TIMEOUT 300 ${properties})
    endif()
endfunction()

# A Google Benchmark program under bench/.
function(ze_add_bench name)
    add_executable(${name} ${ARGN})
    target_link_libraries(${name} PRIVATE zelvan ze_warnings benchmark::benchmark_main)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()
