/*
 * Hands arguments and standard streams to runProgram and returns its result.
 */
#include "app/Program.h"

#include <iostream>

int main(int argc, char** argv) { return quillane::runProgram(argc, argv, std::cin, std::cout, std::cerr); }
