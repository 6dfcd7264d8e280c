// escape-script FILE...: runs scenario scripts headless on the virtual clock (see app/script/).
#include <iostream>

#include "app/script/runner.h"

int main(int argc, char** argv) { return script::runMain(argc, argv, std::cerr); }
