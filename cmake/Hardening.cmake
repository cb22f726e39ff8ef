# The hardening Debian builds its packages with, for every target on Linux with GCC or clang:
# checked buffer functions (_FORTIFY_SOURCE, which needs optimisation, so not in Debug),
# stack protection, a probe of every page a large stack frame takes (so that the stack cannot
# jump over its guard into another mapping), control-flow protection (landing marks for
# indirect branches and returns, for processors that enforce them), position-independent
# executables, and relocations made read-only once the program is loaded (RELRO with
# immediate binding). Windows builds keep their own: there every large frame is probed
# anyway (__chkstk) and indirect branches are not checked against landing marks. The fuzz
# build goes without: its sanitizers intercept the functions that fortifying replaces.
include(CheckPIESupported)

if(NOT WIN32 AND NOT VANTORCL_BUILD_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    check_pie_supported(LANGUAGES CXX)
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)
    add_compile_options(
        "$<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>"
        -fstack-protector-strong
        -fstack-clash-protection
        -fcf-protection)
    add_link_options(-Wl,-z,relro,-z,now)
endif()
