# Toolchain for the Windows builds (the `windows-core` and `windows` presets): Debian's
# MinGW-w64 for 64-bit Windows with POSIX threads (g++-mingw-w64-x86-64-posix), whose
# std::thread and std::mutex the core uses. The core's test programs are linked statically,
# so they run under Wine (scripts/wine-run.sh, the emulator CTest starts them with) without
# any DLL beside them. The viewer's build (VANTORCL_MINGW_SHARED_RUNTIME) links the runtime
# DLLs instead, the ones its Qt DLLs use: one C++ runtime in the process.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VANTORCL_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${VANTORCL_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VANTORCL_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${VANTORCL_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${VANTORCL_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# libgcc, libstdc++ and winpthread inside each executable, unless they come as DLLs.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VANTORCL_MINGW_SHARED_RUNTIME)
if(NOT VANTORCL_MINGW_SHARED_RUNTIME)
    set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
endif()

# Its Wine prefixes are the build's own, unless the caller names others (test.sh does).
set(CMAKE_CROSSCOMPILING_EMULATOR
    env "VANTORCL_WINE_BUILD_PREFIXES=${CMAKE_BINARY_DIR}/wine-prefixes"
    ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run.sh)
