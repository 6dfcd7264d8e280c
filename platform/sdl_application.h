// The application around the game on the desktop: processor architecture, keep-awake and exit.
// The frontend loop turns window and system events into the application's events.
#pragma once
#include <string>

#include "runtime/services/application.h"

namespace platform {

class SdlApplication : public rt::Application {
 public:
  std::string cpuArchitecture() const override;
  // Keep-awake: the screen saver stays off while the game is in front.
  void setKeepAwake(bool on) override;
  // Ends the application: the frontend loop stops at the end of the frame, without the window-close
  // path (nothing is saved by it).
  void exit() override { exitRequested_ = true; }
  bool exitRequested() const { return exitRequested_; }
  // Quit from the game's menu: the frontend loop takes the window-close path on its next pass.
  bool canClose() const override { return true; }
  void close() override { closeRequested_ = true; }
  bool closeRequested() const { return closeRequested_; }
  bool keepAwake() const { return keepAwake_; }

 private:
  bool exitRequested_ = false;
  bool closeRequested_ = false;
  bool keepAwake_ = false;
};

}  // namespace platform
