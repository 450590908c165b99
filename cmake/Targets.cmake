# Compile settings shared by every target: product code, test code and benchmarks.

# Flags every target gets: warnings, repository-relative __FILE__, sanitizers in the test build.
add_library(dm_common_flags INTERFACE)
target_compile_options(dm_common_flags INTERFACE
    -Wall -Wextra
    -fmacro-prefix-map=${CMAKE_SOURCE_DIR}/=
    -fno-rtti)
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

# dm_add_test(name sources... LIBS libs...): a GoogleTest program registered with ctest.
function(dm_add_test name)
    cmake_parse_arguments(T "" "" "LIBS" ${ARGN})
    add_executable(${name} ${T_UNPARSED_ARGUMENTS})
    target_link_libraries(${name} PRIVATE dm_common_flags ${T_LIBS} GTest::gtest GTest::gtest_main)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1;UBSAN_OPTIONS=print_stacktrace=1")
endfunction()
