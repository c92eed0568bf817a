/*
 * Runs rescomp on the arguments after argv[0]; its result becomes the exit status.
 */
#include <iostream>

#include "tools/rescomp/CommandLine.h"

int main(int argc, char** argv) {
    return rescomp::RunRescomp(std::vector<std::string>(argv + 1, argv + argc), std::cerr);
}
