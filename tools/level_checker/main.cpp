/*
 * Parses the command line before doing anything else: bad options give exit code 2, a help request
 * prints usage and returns 0, otherwise the checker's result is returned.
 */
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "tools/level_checker/level_checker.hpp"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    const auto options = rb::ParseCheckerOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "level_checker: %s\n", error.c_str());
        return 2;
    }
    if (options->help) {
        std::cout << rb::CheckerUsage();
        return 0;
    }
    return rb::RunLevelChecker(*options, std::cout);
}
