// A healthy save that the store cannot have to itself is never taken for a damaged one: held by
// another program (another copy of the game among them), in a folder that cannot be written, with
// something in the way of its log, or on a full disk. The file is left exactly as it is.
#include <gtest/gtest.h>
#include <grp.h>
#include <sched.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <iostream>
#include <functional>
#include <sstream>

#include "platform/store_sqlite.h"
#include "temp_dir.h"

namespace {

using platform::SqliteStore;
using Access = platform::SqliteStore::Access;

// The sink keeps a pointer to this object, so a Traces must stay in place and outlive the store
// that writes to it. The tests declare it before the store for that reason.
struct Traces {
  std::vector<std::string> lines;
  rt::TraceSink sink() {
    return [this](const std::string& l) { lines.push_back(l); };
  }
};

bool mentions(const std::vector<std::string>& lines, const std::string& text) {
  for (const auto& l : lines)
    if (l.find(text) != std::string::npos) return true;
  return false;
}

// Looks for the name the store gives to a file it moves aside, such as kestrel06.db.damaged-1,
// whatever its number.
bool anyDamagedBeside(const std::filesystem::path& dir) {
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().filename().string().find(".damaged-") != std::string::npos) return true;
  return false;
}

// A save record like the game's: 210 keys, each holding the generation that wrote it.
void writeRecord(rt::Store& store, std::int32_t generation) {
  for (int i = 0; i < 210; ++i) {
    const std::string key = "key" + std::to_string(i);
    // Three kinds by turns: key0 holds the number, key1 a list with the number in it, key2 a
    // boolean that depends on the key alone.
    if (i % 3 == 0) store.set(key, generation);
    else if (i % 3 == 1) store.set(key, rt::StoreList{"", generation});
    else store.set(key, i % 2 == 0);
  }
}

// The generation of the whole record, or -1 when keys are missing or disagree.
int recordGeneration(const rt::Store& store) {
  auto g = store.get("key0");
  // The count also rejects surplus keys, which the comparison below would miss because it walks
  // through the expected keys.
  if (!g || !g->asInt() || store.keys().size() != 210u) return -1;
  rt::MemoryStore expected;
  // Writes the same record again in memory from the number in key0. If key0 says 2 and key3 still
  // says 1, the comparison fails and the result is -1.
  writeRecord(expected, *g->asInt());
  for (const auto& key : expected.keys())
    if (store.get(key) != expected.get(key)) return -1;
  return *g->asInt();
}

void sqlOrDie(sqlite3* db, const char* sql) {
  // Used in forked children, where a test assertion could not reach the parent; code 90 comes back
  // through release() instead.
  if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) _exit(90);
}

// Another process that holds the database in some way until released.
class OtherProcess {
 public:
  using Body = std::function<void(const std::filesystem::path&, const std::function<void()>& held)>;
  // Forks the holder and waits until it reports. The child runs the body, which calls held() once
  // it has the database; held() sends a byte on one pipe and then blocks on the other until
  // release() answers.
  OtherProcess(const std::filesystem::path& file, const Body& body) {
    int ready[2], go[2];
    if (pipe(ready) != 0 || pipe(go) != 0) std::abort();
    pid_ = fork();
    if (pid_ == 0) {
      // Should the test process die, the kernel kills the child too, so no stray process keeps the
      // database locked.
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      close(ready[0]);
      // The child must not keep a write end of the pipe it waits on, or it would not notice that
      // the parent has closed its own.
      close(go[1]);
      body(file, [&] {
        char byte = 'h';
        // A failed write or a pipe closed without an answer ends the child with 91, so the rest of
        // the body does not run unasked.
        if (write(ready[1], &byte, 1) != 1 || read(go[0], &byte, 1) != 1) _exit(91);
      });
      // Leaves without the exit handlers and without flushing the output buffers that were copied
      // from the parent by fork().
      _exit(0);
    }
    // Closed before the read below: with this end still open here, a child that died early would
    // leave the parent waiting for ever instead of seeing the end of the pipe.
    close(ready[1]);
    close(go[0]);
    go_ = go[1];
    char byte;
    held_ = read(ready[0], &byte, 1) == 1;
    close(ready[0]);
  }
  ~OtherProcess() { release(); }
  bool held() const { return held_; }
  // Lets it go on to its end; its exit code.
  int release() {
    // A second call, such as the one from the destructor after an explicit release, returns the
    // exit code already kept. After a failed fork this is -1.
    if (pid_ <= 0) return exit_;
    // If the byte cannot be sent the child is killed, so that waitpid below does not hang.
    if (write(go_, "g", 1) != 1) kill(pid_, SIGKILL);
    close(go_);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = 0;
    // A child ended by a signal has no exit code and is reported as -1.
    exit_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return exit_;
  }

 private:
  pid_t pid_ = 0;
  int go_ = -1;
  int exit_ = -1;
  bool held_ = false;
};

struct HolderCase {
  const char* name;
  OtherProcess::Body body;
  std::int32_t lastFrameAfter;  // what the file holds once the other process has ended
};

// In each case a second store opens the file while another process has it. The store has to give
// up within a bounded time, play on in memory, and leave the file to its holder, whose own outcome
// is then read back.
TEST(SqliteStoreAccess, ADatabaseHeldElsewhereIsWaitedForBrieflyThenLeftAlone) {
  const HolderCase cases[] = {
      {"a program holding an exclusive lock",
       [](const std::filesystem::path& file, const std::function<void()>& held) {
         sqlite3* db = nullptr;
         sqlite3_open(file.c_str(), &db);
         // With a write-ahead log, BEGIN EXCLUSIVE by itself still lets other connections read.
         // The exclusive locking mode, set before the database is first used, keeps them out as
         // well.
         sqlOrDie(db, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; SELECT count(*) FROM entries;");
         held();
         sqlite3_close(db);
       },
       5},
      {"a program holding a write transaction",
       [](const std::filesystem::path& file, const std::function<void()>& held) {
         sqlite3* db = nullptr;
         sqlite3_open(file.c_str(), &db);
         // Takes the write lock and changes lastFrame to 9 without committing. Closing the
         // connection rolls this back, so the file must still say 5.
         sqlOrDie(db, "BEGIN IMMEDIATE; INSERT OR REPLACE INTO entries VALUES('lastFrame', '9');");
         held();
         sqlite3_close(db);  // never committed
       },
       5},
      {"another copy of the game, which saves after the second has started",
       [](const std::filesystem::path& file, const std::function<void()>& held) {
         SqliteStore first(file, {});
         // Code 92 shows that the first copy did not start from the saved 5, in which case the 9
         // below would prove little.
         if (first.get("lastFrame") != rt::StoreValue(std::int32_t{5})) _exit(92);
         held();
         // Runs after release(), when the second copy has already cleared its store and set
         // lastFrame to 6. The 9 of the first copy must be what remains.
         first.set("lastFrame", std::int32_t{9});
         if (!first.flush()) _exit(93);
       },
       9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const auto file = dir / "kestrel06.db";
    {
      // Seeds the file in a scope of its own: the end of the scope writes the values and closes
      // the database, so this test's own store is not the one in the way.
      SqliteStore store(file, {});
      store.set("lastFrame", std::int32_t{5});
      store.set("score", std::int32_t{70});
    }
    OtherProcess other(file, c.body);
    // From here on the other process is known to hold the database; otherwise the store below
    // could open it in time and the case would test nothing.
    ASSERT_TRUE(other.held());

    Traces traces;
    {
      const auto began = std::chrono::steady_clock::now();
      SqliteStore second(file, traces.sink());
      const auto waited = std::chrono::steady_clock::now() - began;
      EXPECT_LT(waited, std::chrono::seconds(10)) << "the wait is bounded";
      // The file holds two keys at this moment, but the store shows none of them and works in
      // memory.
      EXPECT_EQ(second.access(), Access::MemoryOnly);
      EXPECT_TRUE(second.keys().empty()) << "no continue is offered";
      EXPECT_EQ(second.size(), 0u);
      EXPECT_TRUE(second.movedAside().empty());
      ASSERT_EQ(traces.lines.size(), 1u);
      EXPECT_TRUE(mentions(traces.lines, "held by another program")) << traces.lines[0];
      // Playing on: a new game and its saves never reach the file.
      second.clear();
      second.set("lastFrame", std::int32_t{6});
      EXPECT_FALSE(second.flush());
    }
    // Released after the second store is destroyed, so a write at its destruction would be caught
    // as well. A result of 0 also means that none of the child's own checks ended it with 90 to
    // 93.
    EXPECT_EQ(other.release(), 0);
    EXPECT_FALSE(anyDamagedBeside(dir.path()));
    SqliteStore after(file, {});
    EXPECT_EQ(after.access(), Access::ReadWrite);
    EXPECT_EQ(after.get("lastFrame"), rt::StoreValue(c.lastFrameAfter));
    // The second store was cleared while the file was held, and the score shows that the clearing
    // did not reach the disk.
    EXPECT_EQ(after.get("score"), rt::StoreValue(std::int32_t{70}));
  }
}

// Runs `body` in a child process and returns what it wrote into its report, one finding a line.
std::string reportFromChild(const std::function<void(std::ostringstream&)>& body) {
  // The bodies give up their user, their mounts or their file size limit, which the test process
  // could not take back. Assertions in a child would not count in the parent either, so the
  // findings travel as text through a pipe.
  int out[2];
  if (pipe(out) != 0) std::abort();
  const pid_t pid = fork();
  if (pid == 0) {
    close(out[0]);
    std::ostringstream report;
    body(report);
    const std::string text = report.str();
    if (write(out[1], text.data(), text.size()) != static_cast<ssize_t>(text.size())) _exit(1);
    _exit(0);
  }
  // The read loop ends when no write end is open any more, so the parent's copy has to go first.
  close(out[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  // A child that fails or dies adds a line of its own to the report, so a test can see it in the
  // same text.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) text += "child ended with status " + std::to_string(status) + "\n";
  return text;
}

// Root writes wherever it likes: the store then runs as nobody, for whom permissions hold.
constexpr uid_t kNobody = 65534;
bool becomeNobody(std::ostringstream& report) {
  // An ordinary user is already bound by the permission bits, so nothing has to change.
  if (geteuid() != 0) return true;
  // The order matters: the user goes last, because after setuid() the process may no longer change
  // its groups.
  if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) {
    report << "cannot become nobody\n";
    return false;
  }
  return true;
}

struct ReadOnlyCase {
  const char* name;
  bool folderWritable;
  bool fileWritable;
  // It stands where SQLite wants to create its write-ahead log, so the log cannot be opened
  // although the folder and the file are both writable.
  bool logFolder;  // a folder named kestrel06.db-wal beside the file
};

// The save is made with full rights, the obstacle is put in place, and a child without root's
// rights opens the store and reports. Then the obstacle is removed and the same file must open for
// writing again.
TEST(SqliteStoreAccess, ASaveThatCannotBeWrittenHereIsReadReadOnlyAndNeverTouched) {
  const ReadOnlyCase cases[] = {
      {"a read-only folder", false, true, false},
      {"a read-only folder and file", false, false, false},
      {"a read-only file in a writable folder", true, false, false},
      {"a folder named kestrel06.db-wal beside the file", true, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const auto file = dir / "kestrel06.db";
    {
      SqliteStore store(file, {});
      store.set("lastFrame", std::int32_t{5});
      store.set("score", std::int32_t{70});
    }
    if (c.logFolder) std::filesystem::create_directory(dir / "kestrel06.db-wal");
    // When run as root the child becomes nobody, who needs to own the file to write it under mode
    // 0644. Otherwise the file itself would be read-only in the cases meant to test the folder or
    // the log.
    if (geteuid() == 0 && c.fileWritable) {
      ASSERT_EQ(chown(file.c_str(), kNobody, kNobody), 0);
    }
    ASSERT_EQ(chmod(file.c_str(), c.fileWritable ? 0644 : 0444), 0);
    // 0555 still lets the child enter and list the folder but not create files in it; 0777 lets
    // nobody create them.
    ASSERT_EQ(chmod(dir.path().c_str(), c.folderWritable ? 0777 : 0555), 0);
    // Taken after the seeding store was closed and before the child starts, so it is the state the
    // child must not change.
    const std::string before = readBytes(file);

    const std::string report = reportFromChild([&](std::ostringstream& r) {
      if (!becomeNobody(r)) return;
      Traces traces;
      SqliteStore store(file, traces.sink());
      r << "access " << static_cast<int>(store.access()) << "\n";
      for (const char* key : {"lastFrame", "score"}) {
        if (auto v = store.get(key); v && v->asInt()) r << key << " " << *v->asInt() << "\n";
      }
      r << "trace lines " << traces.lines.size() << "\n";
      for (const auto& l : traces.lines) r << "trace " << l << "\n";
      // From here the child plays on: the value is accepted in memory, the flush has to report
      // failure, and clear() empties what the store shows without emptying the file.
      store.set("lastFrame", std::int32_t{6});
      r << "flush " << store.flush() << "\n";
      store.clear();
      r << "size after clear " << store.size() << "\n";
    });
    EXPECT_NE(report.find("access " + std::to_string(static_cast<int>(Access::ReadOnly)) + "\n"), std::string::npos)
        << report;
    // One search for both lines together, in the order in which the child asks for the keys.
    EXPECT_NE(report.find("lastFrame 5\nscore 70\n"), std::string::npos) << "continue is offered\n" << report;
    EXPECT_NE(report.find("trace lines 1\n"), std::string::npos) << report;
    EXPECT_NE(report.find("can be read but not written here"), std::string::npos) << report;
    EXPECT_NE(report.find("flush 0\n"), std::string::npos) << report;
    EXPECT_NE(report.find("size after clear 0\n"), std::string::npos) << report;

    // The folder has to be writable again before the log folder can be removed from it and the
    // store can work there.
    ASSERT_EQ(chmod(dir.path().c_str(), 0700), 0);
    EXPECT_EQ(readBytes(file), before) << "the file is left byte for byte as it was";
    EXPECT_FALSE(anyDamagedBeside(dir.path()));
    // Once the way is clear the save is as it was, and ours again.
    if (c.logFolder) std::filesystem::remove(dir / "kestrel06.db-wal");
    ASSERT_EQ(chmod(file.c_str(), 0644), 0);
    SqliteStore after(file, {});
    EXPECT_EQ(after.access(), Access::ReadWrite);
    EXPECT_EQ(after.get("lastFrame"), rt::StoreValue(std::int32_t{5}));
  }
}

// Leaves about `freeKb` free on the file system of `dir` (a tmpfs counts in 4 KB pages).
void fillUpTo(const std::filesystem::path& dir, int freeKb) {
  const std::string page(4096, 'f');
  {
    // Holds the space that is to stay free while the filler takes the rest; removing it afterwards
    // gives the space back. For 8 KB that is two pages, for 40 KB ten, and for 0 the file is
    // empty.
    std::ofstream spare(dir / "spare", std::ios::binary);
    for (int kb = 0; kb < freeKb; kb += 4) spare << page;
  }
  FILE* filler = std::fopen((dir / "filler").c_str(), "wb");
  if (!filler) return;
  // Without buffering, fwrite comes up short at the page that no longer fits. With a buffer the
  // failure could surface later, after the loop had counted the page as written.
  std::setvbuf(filler, nullptr, _IONBF, 0);
  while (std::fwrite(page.data(), 1, page.size(), filler) == page.size()) {
  }
  std::fclose(filler);
  std::filesystem::remove(dir / "spare");
}

// The two ways to run out of room. freeKb counts for the small file system alone and is ignored
// when sizeLimit is set.
struct FullCase {
  const char* name;
  int freeKb;      // a 256 KB file system with this much left, or
  bool sizeLimit;  // writes refused past the file's present size (RLIMIT_FSIZE), which needs no mount
};

// Generation 1 is saved while there is room, and then the room is taken away. Two starts in a row
// must each read generation 1, fail to save generation 2 and move nothing aside.
TEST(SqliteStoreAccess, OnAFullDiskAFailedSaveKeepsTheFileAsItWasAndTheNextStartReadsIt) {
  const FullCase cases[] = {
      {"a full disk", 0, false},
      {"8 KB free", 8, false},
      {"40 KB free", 40, false},
      {"writes refused past the file's size", 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string report = reportFromChild([&](std::ostringstream& r) {
      std::filesystem::path folder = dir.path();
      if (!c.sizeLimit) {
        folder = dir / "small";
        std::filesystem::create_directory(folder);
        // A mount namespace of the child's own, made private from the root down, keeps the small
        // file system out of sight of the rest of the machine, and it goes when the child ends.
        // This needs rights that not every test run has, hence the skip.
        if (unshare(CLONE_NEWNS) != 0 || mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=256k") != 0) {
          r << "skip: no tmpfs can be mounted here (" << std::strerror(errno) << ")\n";
          return;
        }
      }
      const auto file = folder / "kestrel06.db";
      {
        SqliteStore store(file, {});
        writeRecord(store, 1);
      }
      if (c.sizeLimit) {
        // By default this signal kills a process that writes past its limit. Ignored, it lets the
        // write fail with an error, which is the failure the store has to handle.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlim_t size = std::filesystem::file_size(file);
        // The limit applies to any file the process writes, so the log beside the database cannot
        // grow past this size either. With the hard limit set as well, an ordinary process cannot
        // raise it again.
        const rlimit limit{size, size};
        setrlimit(RLIMIT_FSIZE, &limit);
      } else {
        fillUpTo(folder, c.freeKb);
      }
      // The second start comes after a failed save, so it shows whether that failure left the file
      // readable.
      for (int start = 1; start <= 2; ++start) {
        Traces traces;
        SqliteStore store(file, traces.sink());
        // The generation is read before the record is overwritten below. A 2 or a -1 at the second
        // start would mean that part of the failed save had reached the file.
        r << "start " << start << " generation " << recordGeneration(store) << " moved aside "
          << !store.movedAside().empty() << "\n";
        for (const auto& l : traces.lines) r << "trace " << l << "\n";
        writeRecord(store, 2);
        // At 300 KB this is larger than the whole 256 KB file system, so the save fails with 40 KB
        // free as surely as with none. As it goes with the record in one flush, the record must
        // not get through without it.
        store.set("notes", std::string(300 * 1024, 'n'));  // more than the disk can take
        r << "start " << start << " flush " << store.flush() << "\n";
      }
      r << "damaged beside " << anyDamagedBeside(folder) << "\n";
    });
    // Tests for the word at the very start of the report. Just this case is passed over; the one
    // with the size limit needs no mount and still runs.
    if (report.rfind("skip", 0) == 0) {
      std::cout << "[ skipped case ] " << c.name << ": " << report;
      continue;
    }
    for (int start = 1; start <= 2; ++start) {
      const std::string s = "start " + std::to_string(start);
      EXPECT_NE(report.find(s + " generation 1 moved aside 0\n"), std::string::npos) << report;
      EXPECT_NE(report.find(s + " flush 0\n"), std::string::npos) << report;
    }
    EXPECT_NE(report.find("damaged beside 0\n"), std::string::npos) << report;
    // The text reportFromChild() adds when the child crashed or ended with an error.
    EXPECT_EQ(report.find("child ended"), std::string::npos) << report;
  }
}

}  // namespace
