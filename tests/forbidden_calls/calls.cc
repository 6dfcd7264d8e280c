// A file of the game that makes one call it must not make, chosen by CALL_<name>; with CALL_none it
// makes none and must compile. Built by CTest with the game's forced include, never linked.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>

#include "runtime/scene_loader.h"

int probe() {
#if defined(CALL_getenv)
  return std::getenv("HOME") != nullptr;
#elif defined(CALL_fopen)
  return std::fopen("save.db", "rb") != nullptr;
#elif defined(CALL_system)
  return std::system("true");
#elif defined(CALL_time)
  return static_cast<int>(std::time(nullptr));
#elif defined(CALL_rand)
  return std::rand();
#elif defined(CALL_ifstream)
  std::ifstream in("scenes/root.json");
  return in.good();
#elif defined(CALL_steady_clock)
  return static_cast<int>(std::chrono::steady_clock::now().time_since_epoch().count());
#else
  return static_cast<int>(std::string("no outside world").size());
#endif
}
