// escape-monkey --seed S --events N: seeded random play against the headless game (see app/monkey/monkey.h).
#include <iostream>

#include "app/monkey/monkey.h"

int main(int argc, char** argv) { return script::monkeyMain(argc, argv, std::cout, std::cerr); }
