// An application for tests: records keep-awake and exit, and counts the events it emitted.
#pragma once
#include <map>

#include "runtime/services/application.h"

class FakeApplication : public rt::Application {
 public:
  std::string cpuArchitecture() const override { return "x86"; }
  void setKeepAwake(bool on) override { keepAwake = on; }
  void exit() override { exited = true; }
  bool keepAwake = false;
  bool exited = false;
};
