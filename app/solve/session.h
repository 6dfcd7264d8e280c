// One headless game driven the way a player drives it, for the solver: every action is a line of
// escape-script run on the real game, and the lines that did something are kept so a solution
// can be played again by escape-script. A state of progress is saved and brought back through the
// game's own save record: written as home writes it, then the application started anew on it and
// the title page's continue pressed.
#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/script/script.h"
#include "runtime/services/store.h"

namespace solve {

// The save record as the store holds it, every key with its value.
using Snapshot = std::map<std::string, rt::StoreValue>;

class Session {
 public:
  // Plays in `workDir`, which must exist and holds (or not) the saved game to start from.
  // `arch` is the launch's architecture: on ARM the game also saves when it goes to the
  // background or hears a key.
  explicit Session(const std::filesystem::path& workDir, std::string arch = "x86");
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Starts the application and enters play: the saved game's continue when the title page offers
  // it, else a new game. False when neither a room nor the end page was reached.
  bool enter();
  bool continued() const { return continued_; }
  // The application closed (the game saves as it ends) and started again, then play entered as
  // enter() does. The lines join the current trial.
  bool relaunch();

  // Runs one line; ScriptError and Failure pass out. The line joins the current trial.
  void run(const std::string& line);
  // Lets the game finish what a touch started: the input lock off and the state still.
  void settle();
  // The lines of the trial since beginTrial(), waits merged.
  void beginTrial() { trial_.clear(); }
  const std::vector<std::string>& trial() const { return trial_; }
  // The lines that started play (launch, waits, continue or play).
  const std::vector<std::string>& startLines() const { return start_; }
  // The lines that played the last restore again: relaunch, then continue.
  const std::vector<std::string>& resumeLines() const { return resume_; }

  // The state of progress: every saved field of the game but where the player stands.
  std::string progressKey() const;
  // What the open view, the panel and the inventory look like: clips, frames and what is shown.
  std::string viewKey();
  bool atEnd();
  bool inRoom();

  Snapshot snapshot();
  // Back to `snap`: the record written into the store, the application started anew, continue.
  bool restore(const Snapshot& snap);

  script::Context& context() { return ctx_; }
  long restores() const { return restores_; }
  long lines() const { return linesRun_; }

 private:
  void waitFor(double ms);
  bool waitForTitle();
  bool enterFromTitle();

  script::Context ctx_;
  std::string arch_;
  std::vector<std::string> trial_, start_, resume_;
  bool continued_ = false;
  long restores_ = 0, linesRun_ = 0;
};

// Helpers on the live tree.
bool shown(const rt::DisplayObject* o);
// root.a.b path of an object, or "" when it or a parent has no name.
std::string pathOf(const rt::DisplayObject& o);

}  // namespace solve
