// vantorcl-check: finds what is wrong with a program directory's list, info and settings
// files, for the people who maintain a compatibility list.

#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "check/run_check.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <shellapi.h>

#include "check/windows_console.h"
#endif

namespace
{

// The arguments after the program name, in UTF-8, as the checker reads them. Windows hands
// main() its arguments in the ANSI code page, which cannot hold every file name (and turns
// the rest into other letters); its wide command line holds them all.
std::vector<std::string> Arguments(int argc, char** argv)
{
#ifdef _WIN32
    (void)argc;
    (void)argv;
    std::vector<std::string> args;
    int count = 0;
    wchar_t** const wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    for (int i = 1; wide != nullptr && i < count; ++i)
    {
        const int size =
            ::WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
        std::string arg(size > 0 ? static_cast<std::size_t>(size) : 1, '\0');
        ::WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, arg.data(), size, nullptr, nullptr);
        arg.pop_back(); // the terminating NUL
        args.push_back(std::move(arg));
    }
    ::LocalFree(wide);
    return args;
#else
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
#endif
}

} // namespace

int main(int argc, char** argv)
{
    std::ios::sync_with_stdio(false);
#ifdef _WIN32
    // A console window shows bytes in its code page: the report goes to it as characters.
    vantorcl::check::StandardOutput out(STD_OUTPUT_HANDLE, std::cout);
    vantorcl::check::StandardOutput err(STD_ERROR_HANDLE, std::cerr);
    return vantorcl::check::RunCheck(Arguments(argc, argv), out.Stream(), err.Stream());
#else
    return vantorcl::check::RunCheck(Arguments(argc, argv), std::cout, std::cerr);
#endif
}
