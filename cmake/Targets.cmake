# Compile settings shared by every target: product code, test code and benchmarks.

# Flags every target gets: warnings (errors with DM_WERROR), repository-relative __FILE__, sanitizers in
# the test build.
add_library(dm_common_flags INTERFACE)
target_compile_options(dm_common_flags INTERFACE
    -Wall -Wextra
    -fmacro-prefix-map=${CMAKE_SOURCE_DIR}/=
    -fno-rtti)
if(DM_WERROR)
    target_compile_options(dm_common_flags INTERFACE -Werror)
endif()
target_include_directories(dm_common_flags INTERFACE ${CMAKE_SOURCE_DIR})
if(DM_SANITIZE)
    target_compile_options(dm_common_flags INTERFACE
        -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_link_options(dm_common_flags INTERFACE -fsanitize=address,undefined)
endif()
# The fuzz build: every object carries libFuzzer's coverage instrumentation.
if(DM_FUZZ)
    target_compile_options(dm_common_flags INTERFACE -fsanitize=fuzzer-no-link)
endif()

# Product code: no exceptions, no run-time type information.
add_library(dm_product_flags INTERFACE)
target_link_libraries(dm_product_flags INTERFACE dm_common_flags)
target_compile_options(dm_product_flags INTERFACE -fno-exceptions)

# dm_add_library(name sources...): a static library of product code.
function(dm_add_library name)
    add_library(${name} STATIC ${ARGN})
    target_link_libraries(${name} PUBLIC dm_common_flags PRIVATE dm_product_flags)
endfunction()

# dm_add_test(name sources... [SHARDS n] LIBS libs...): a GoogleTest program registered with ctest as n
# shards (1 unless given), each running its share of the cases in one process. Single cases run with the
# program's --gtest_filter.
function(dm_add_test name)
    cmake_parse_arguments(T "" "SHARDS" "LIBS" ${ARGN})
    add_executable(${name} ${T_UNPARSED_ARGUMENTS})
    target_link_libraries(${name} PRIVATE dm_common_flags ${T_LIBS} GTest::gtest GTest::gtest_main)
    # GoogleTest's header and the standard headers it brings are most of what every test file parses.
    target_precompile_headers(${name} PRIVATE <gtest/gtest.h>)
    # Line tables are enough for a test's failures and the sanitizers' reports; the full debug information
    # of the test files cost about a sixth of their compile time. The libraries they test keep it.
    target_compile_options(${name} PRIVATE $<$<CONFIG:Debug>:-g1>)
    # Test files compiled in batches: the headers, the library templates and the fixtures they share are
    # parsed and emitted once per batch instead of once per file.
    if(DM_TEST_BATCH_SIZE GREATER 1)
        set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${DM_TEST_BATCH_SIZE})
    endif()
    if(NOT T_SHARDS)
        set(T_SHARDS 1)
    endif()
    math(EXPR last_shard "${T_SHARDS} - 1")
    foreach(shard RANGE ${last_shard})
        add_test(NAME ${name}.${shard} COMMAND ${name} --gtest_brief=1)
        set_tests_properties(${name}.${shard} PROPERTIES ENVIRONMENT
            "GTEST_TOTAL_SHARDS=${T_SHARDS};GTEST_SHARD_INDEX=${shard};ASAN_OPTIONS=detect_leaks=1;UBSAN_OPTIONS=print_stacktrace=1")
    endforeach()
endfunction()
