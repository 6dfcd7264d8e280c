// Read before every file of runtime/ and the game folders (the build passes it with -include):
// the OS calls they must not make become compile errors. The game reaches the outside world only
// through runtime/services, and a run is the same for the same inputs, so none of them reads the
// environment, opens a file, starts a program, asks the real time or draws a random number.
//
// A poisoned name is an error wherever it appears after this point, in a standard header too: the
// headers that declare or use these names are included first, so later includes of them are
// empty. A new standard header that names one of them (<thread> names the clocks) belongs here.
//
// Not poisoned, since the names are the game's own too: `clock` (rt::Runtime::clock(), the
// virtual clock) and `exit` (rt::Application::exit()).
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

// The environment and other programs: settings come from the launcher, not from the process.
#pragma GCC poison getenv secure_getenv setenv unsetenv putenv system popen pclose
// Files: read through rt::FileSource, written through rt::Store.
#pragma GCC poison fopen freopen tmpfile tmpnam ifstream ofstream fstream
// The real time and chance: the runtime's clock is virtual and a run repeats exactly.
#pragma GCC poison time clock_gettime localtime gmtime steady_clock system_clock high_resolution_clock
#pragma GCC poison rand srand random_device
