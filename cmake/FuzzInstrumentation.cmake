# The fuzz build (-DVANTORCL_BUILD_FUZZ=ON, the `fuzz` preset): every target of the tree
# carries the fuzzer's coverage instrumentation and AddressSanitizer with
# UndefinedBehaviorSanitizer, so the fuzz targets steer by the branches of the code they
# drive and every finding stops the run as a crash. Included before any target is made.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "The fuzz targets need clang (libFuzzer): -DCMAKE_CXX_COMPILER=clang++")
endif()

set(VANTORCL_FUZZ_SANITIZERS
    -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
add_compile_options(-fsanitize=fuzzer-no-link ${VANTORCL_FUZZ_SANITIZERS})
add_link_options(${VANTORCL_FUZZ_SANITIZERS})
