# GoogleTest and how a test program becomes CTest's tests.
#
# GoogleTest comes from the system, or, with VANTORCL_GTEST_SOURCE_DIR (the Windows build,
# which has no GoogleTest of its target to find), is built here from its sources (Debian:
# googletest, /usr/src/googletest).
set(VANTORCL_GTEST_SOURCE_DIR "" CACHE PATH
    "GoogleTest's sources, to build it for the target instead of finding it")
if(VANTORCL_GTEST_SOURCE_DIR)
    set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    # It names its targets GTest::gtest and GTest::gtest_main itself.
    add_subdirectory(${VANTORCL_GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
else()
    find_package(GTest REQUIRED)
endif()
include(GoogleTest)

# vantorcl_add_gtests(<target>): the GoogleTest program <target> as CTest's tests, one test
# per case. Cross-compiled (the Windows build, run under Wine), a start of the emulator costs
# more than most cases take: the program is then run as VANTORCL_TEST_SHARDS tests, each
# running its share of the cases (GoogleTest's sharding), side by side under `ctest -j`; the
# program's own output names a case that failed.
set(VANTORCL_TEST_SHARDS 4 CACHE STRING "Tests each test program makes in a cross build")

# vantorcl_add_test_shards(<target> <prefix> <environment> [arguments...]): the program as
# VANTORCL_TEST_SHARDS tests named <prefix><target>/<n>, with the environment given (a list
# of NAME=VALUE) and the arguments.
function(vantorcl_add_test_shards target prefix environment)
    math(EXPR last "${VANTORCL_TEST_SHARDS} - 1")
    foreach(shard RANGE ${last})
        set(name ${prefix}${target}/${shard})
        add_test(NAME ${name} COMMAND ${target} --gtest_color=no ${ARGN})
        set_tests_properties(${name} PROPERTIES
            ENVIRONMENT "${environment};GTEST_TOTAL_SHARDS=${VANTORCL_TEST_SHARDS};GTEST_SHARD_INDEX=${shard}"
            TIMEOUT 900)
    endforeach()
endfunction()

# vantorcl_add_whole_run(<target> <environment>): the program once more as one test that
# runs every case in one process, as a developer runs it by hand, named whole.<target>; a
# case that leaves something behind fails a later one there. A cross build's shards are such
# runs already.
function(vantorcl_add_whole_run target environment)
    set(name whole.${target})
    add_test(NAME ${name} COMMAND ${target} --gtest_color=no)
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "${environment}"
        LABELS whole
        TIMEOUT 900)
endfunction()

function(vantorcl_add_gtests target)
    if(CMAKE_CROSSCOMPILING)
        vantorcl_add_test_shards(${target} "" "")
    else()
        gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60)
        vantorcl_add_whole_run(${target} "")
    endif()
endfunction()
