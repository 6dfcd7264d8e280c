// The built tools on hostile command lines: devices, FIFOs, folders, binary files and files too
// large as their input, numbers beyond range. Each runs as a child process with a deadline, so a
// tool that waits forever fails the case instead of hanging the suite; each must end at once with
// exit code 2 and one line saying what was wrong.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/monkey/monkey.h"
#include "app/script/runner.h"
#include "platform/scripted_input.h"

namespace {

namespace fs = std::filesystem;

// Seconds a refusal may take, with room for a sanitizer build on a slow machine.
constexpr int kDeadlineSeconds = 30;

struct Ended {
  bool timedOut = false;
  int code = -1;       // exit code, or -1 when killed by a signal
  std::string output;  // stdout and stderr together
};

fs::path toolFolder() { return fs::read_symlink("/proc/self/exe").parent_path(); }

// Runs `args` (args[0] a tool beside this test) with no input, its output collected until it ends
// or the deadline passes; then it is killed.
Ended runTool(const std::vector<std::string>& args) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return {};
  const std::string tool = (toolFolder() / args[0]).string();
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(pipeFds[1], 1);
    ::dup2(pipeFds[1], 2);
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    const int devNull = ::open("/dev/null", O_RDONLY);
    ::dup2(devNull, 0);
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv[0] = const_cast<char*>(tool.c_str());
    argv.push_back(nullptr);
    ::execv(tool.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(pipeFds[1]);
  Ended e;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kDeadlineSeconds);
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      e.timedOut = true;
      break;
    }
    pollfd p{pipeFds[0], POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
    char buf[4096];
    const ssize_t n = ::read(pipeFds[0], buf, sizeof buf);
    if (n <= 0) break;  // the tool has closed its output: it ended
    if (e.output.size() < 65536) e.output.append(buf, static_cast<size_t>(n));
  }
  ::close(pipeFds[0]);
  if (e.timedOut) ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (WIFEXITED(status)) e.code = WEXITSTATUS(status);
  return e;
}

class HostileCommandLines : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("escape-hostile-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    ::mkfifo((dir / "fifo").c_str(), 0600);
    write("nul.escape", std::string("launch\0wait 10\n", 15));
    write("latin1.escape", "# caf\xe9\nlaunch\n");
    write("events.input", std::string("100 down 10 10\n200 up 10 10\0\n", 29));
    // A sparse file past the bound: large on paper, nothing on disk.
    std::ofstream(dir / "huge.escape").close();
    fs::resize_file(dir / "huge.escape", script::kMaxScriptBytes + 1);
    fs::create_symlink("/dev/zero", dir / "zero.escape");
  }
  void TearDown() override { fs::remove_all(dir); }
  void write(const std::string& name, const std::string& text) { std::ofstream(dir / name, std::ios::binary) << text; }
  std::string at(const std::string& name) const { return (dir / name).string(); }
  fs::path dir;
};

TEST_F(HostileCommandLines, AreRefusedAtOnceWithOneLineSayingWhy) {
  const std::string events = std::to_string(script::kMostEvents);
  struct Case {
    std::vector<std::string> args;
    std::string says;  // the line the tool prints
  };
  const std::vector<Case> cases = {
      {{"escape-script", "/dev/zero"}, "/dev/zero: is not a regular file (a device, a FIFO or a socket)"},
      {{"escape-script", "/dev/urandom"}, "/dev/urandom: is not a regular file (a device, a FIFO or a socket)"},
      {{"escape-script", at("fifo")}, at("fifo") + ": is not a regular file (a device, a FIFO or a socket)"},
      {{"escape-script", at("zero.escape")}, at("zero.escape") + ": is not a regular file"},
      {{"escape-script", at("nul.escape")}, at("nul.escape") + ": is not text: a NUL byte on line 1"},
      {{"escape-script", at("latin1.escape")}, at("latin1.escape") + ": is not text: bytes that are not UTF-8 on line 1"},
      {{"escape-script", at("huge.escape")},
       at("huge.escape") + ": is " + std::to_string(script::kMaxScriptBytes + 1) + " bytes long, more than the " +
           std::to_string(script::kMaxScriptBytes) + " it may be"},
      {{"escape-script", at("none.escape")}, at("none.escape") + ": cannot be read: No such file or directory"},
      {{"escape", "--input", "/dev/zero"}, "escape: /dev/zero: is not a regular file"},
      {{"escape", "--input", at("fifo")}, "escape: " + at("fifo") + ": is not a regular file"},
      {{"escape", "--input", dir.string()}, "escape: " + dir.string() + ": is a folder, not a file"},
      {{"escape", "--input", at("events.input")}, "escape: " + at("events.input") + ": is not text: a NUL byte on line 2"},
      {{"escape", "--size", "99999999999x480"}, "escape: --size takes WxH, 80x48 to 16384x16384, not '99999999999x480'"},
      {{"escape", "--fixed-step", "1e999"}, "escape: --fixed-step takes 0 to 1000 ms, not '1e999'"},
      {{"escape-monkey", "--seed", "1", "--events", "99999999999999999999"},
       "escape-monkey: --events takes a whole number from 1 to " + events + ", not '99999999999999999999'"},
      {{"escape-monkey", "--seed", "1", "--events", "9223372036854775807"},
       "escape-monkey: --events takes a whole number from 1 to " + events + ", not '9223372036854775807'"},
      {{"escape-monkey", "--seed", "1", "--events", "0"}, "not '0'"},
      {{"escape-monkey", "--seed", "1", "--events", "-5"}, "not '-5'"},
      {{"escape-monkey", "--seed", "-1", "--events", "1"},
       "escape-monkey: --seed takes a whole number from 0 to 18446744073709551615, not '-1'"},
      {{"escape-monkey", "--seed", "18446744073709551616", "--events", "1"}, "not '18446744073709551616'"},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const std::string& a : c.args) line += a + " ";
    SCOPED_TRACE(line);
    const Ended e = runTool(c.args);
    ASSERT_FALSE(e.timedOut) << "still running after " << kDeadlineSeconds << " s";
    EXPECT_EQ(e.code, 2) << e.output;
    EXPECT_NE(e.output.find(c.says), std::string::npos) << e.output;
  }
}

// The same bounds hold for the window's input file when it is read from inside the game.
TEST_F(HostileCommandLines, TheWindowsInputFileIsReadOnlyAsText) {
  platform::ScriptedInput input;
  std::string error;
  write("good.input", "100 down 10 10\n200 up 10 10\n");
  EXPECT_TRUE(input.load(at("good.input"), &error)) << error;
  EXPECT_FALSE(platform::ScriptedInput().load(at("fifo"), &error));
  EXPECT_EQ(error, at("fifo") + ": is not a regular file (a device, a FIFO or a socket)");
}

}  // namespace
