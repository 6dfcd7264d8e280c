// Runs scenario scripts: each file from a fresh start, one command a line, `#` starts a comment.
#pragma once
#include <filesystem>
#include <cstddef>
#include <functional>
#include <iosfwd>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "app/script/script.h"

namespace script {

struct RunOptions {
  std::filesystem::path dataDir;           // empty: a fresh temporary folder per file, removed after it
  std::function<void(Context&)> prepare;   // called on each fresh context before the first line
  std::ostream* out = nullptr;             // `dump` without a file; default std::cout
};

// 0: every expectation held; 1: an expectation failed; 2: a script error.
struct Outcome {
  int code = 0;
  std::string message;  // "FILE:LINE: ..." when code is not 0
};

// The longest script a file may hold: a recording of hours of play is a few megabytes.
inline constexpr std::size_t kMaxScriptBytes = 16u * 1024 * 1024;

Outcome runScript(const std::string& text, const std::filesystem::path& file, const RunOptions& options = {});
Outcome runScriptFile(const std::filesystem::path& file, const RunOptions& options = {});

// escape-script FILE... [--data-dir DIR]: the worst outcome of all files; messages go to `err`.
int runMain(int argc, char** argv, std::ostream& err);

// The JSON of `dump`: every section added with addDumpSection, in turn.
nlohmann::json dumpJson(Context& ctx);
nlohmann::json dumpJson(const DumpView& view);

// The small behaviour classes a test scene may name ("Stepper", "PressStepper", "Locker",
// "Dragger"); every fresh Context holds them in its sceneBehaviours.
void addTestSceneBehaviours(rt::BehaviourRegistry& registry);

// Runs one line of script on a context, as a file would run it; ScriptError and Failure pass out.
void runLine(Context& ctx, const std::string& line);

// Whether the launched game has ended its application itself (the connection popup's OK does);
// a player would start it again.
bool applicationExited(Context& ctx);
// How many times the game has been launched (or relaunched) in this context.
long launches(Context& ctx);

// The words of one line, quotes removed, comment dropped; ScriptError for an unclosed quote.
std::vector<std::string> splitLine(const std::string& line);

}  // namespace script
