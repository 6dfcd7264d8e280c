// escape-monkey --seed S --events N: seeded random play against the headless game (see app/script/monkey.h).
#include <iostream>

#include "app/script/monkey.h"

int main(int argc, char** argv) { return script::monkeyMain(argc, argv, std::cout, std::cerr); }
