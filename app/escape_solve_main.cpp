// escape-solve --data-dir DIR: the player's actions from a saved game to the end page, found by
// playing the real game headless (see app/solve/).
#include <iostream>

#include "app/solve/solver.h"

int main(int argc, char** argv) { return solve::solveMain(argc, argv, std::cout, std::cerr); }
