// The application around the game: lifecycle events, keep-awake, exit, processor architecture.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace rt {

enum class AppEvent {
  Activate,       // the application came to the front
  Deactivate,     // it went to the background
  StageActivate,  // the stage got focus again
  KeyDown,        // detail: the key name ("back", "escape", "a", ...)
  Invoke,         // the application was launched or invoked
  NetworkChange,  // the network interfaces changed
  Exiting,        // the application ends normally (window closed, quit)
};

class Application {
 public:
  using Handler = std::function<void(const std::string& detail)>;
  virtual ~Application() = default;
  virtual std::string cpuArchitecture() const = 0;  // "ARM" on ARM builds, otherwise "x86"
  virtual void setKeepAwake(bool on) = 0;
  virtual void exit() = 0;                          // ends the application (after Exiting)
  // The player's own way out, a Quit button: ends the application as closing its window does (the
  // game hears Exiting and saves). Where the platform has no such way (a browser page), canClose
  // is false and the game shows no Quit button.
  virtual bool canClose() const { return false; }
  virtual void close() {}

  std::uint64_t listen(AppEvent event, Handler handler);
  void unlisten(std::uint64_t id);
  bool listening(AppEvent event) const;
  // Called by the frontend on the game's thread.
  void emit(AppEvent event, const std::string& detail = {});

 private:
  struct Slot { std::uint64_t id; AppEvent event; Handler fn; };
  std::vector<Slot> slots_;
  std::uint64_t next_ = 1;
};

// The application as tests and scenario scripts drive it: its architecture is a setting, and
// keep-awake, exit and the player's Quit are recorded for them to check. `closable` plays the
// desktop game, whose Quit asks the application to end as a window close does.
class ScriptedApplication : public Application {
 public:
  std::string cpuArchitecture() const override { return arch; }
  void setKeepAwake(bool on) override { keepAwake = on; }
  void exit() override { exited = true; }
  bool canClose() const override { return closable; }
  void close() override { closeAsked = true; }

  std::string arch = "x86";
  bool closable = false;
  bool keepAwake = false, exited = false, closeAsked = false;
};

}  // namespace rt
