// vantorcl-check: finds what is wrong with a program directory's list, info and settings
// files, for the people who maintain a compatibility list.

#include <iostream>
#include <string>
#include <vector>

#include "check/run_check.h"

int main(int argc, char** argv)
{
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    return vantorcl::check::RunCheck(args, std::cout, std::cerr);
}
