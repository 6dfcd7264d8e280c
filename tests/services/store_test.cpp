// The persistent store: every type read back exactly by a new process, clear and size, damaged
// databases moved aside, and a record that survives being killed mid-write.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <cstdlib>
#include <limits>
#include <random>

#include "platform/store_sqlite.h"
#include "runtime/services/services.h"
#include "temp_dir.h"

namespace rt {
// Failures show values as they are stored.
void PrintTo(const StoreValue& value, std::ostream* os) { *os << encodeStoreValue(value); }
}  // namespace rt

namespace {

using platform::SqliteStore;
using platform::SqliteStoreFactory;
using rt::StoreList;
using rt::StoreValue;

// The sink writes into this object through a pointer, so the object must not move or end before
// the store does. An empty list afterwards means that the store had nothing to complain about.
struct Traces {
  std::vector<std::string> lines;
  rt::TraceSink sink() {
    return [this](const std::string& l) { lines.push_back(l); };
  }
};

// Runs `body` in a child process that ends with _exit, so nothing of the parent's store and no
// destructor of the child's is involved; returns the child's exit code.
template <class F>
int inChild(F body) {
  // The child gets a copy of what the body captures, so its findings come back through the exit
  // code alone: 0 for success by the convention of the callers here.
  const pid_t pid = fork();
  if (pid == 0) {
    const int code = body();
    _exit(code);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // A child killed by a signal gives -1, which differs from any code a body can return through
  // _exit.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct TypeCase {
  const char* key;
  StoreValue value;
};

// Built anew by each caller, so the child that writes and the parent that reads work from equal
// tables. The values sit where a text form tends to lose something: the ends of the 32-bit range,
// a whole number beside an integer, negative zero, text that looks like a number, and an empty
// key.
std::vector<TypeCase> typeCases() {
  const double inf = std::numeric_limits<double>::infinity();
  return {
      {"yes", true},
      {"no", false},
      {"zero", std::int32_t{0}},
      {"negative", std::int32_t{-1}},
      {"int_min", std::numeric_limits<std::int32_t>::min()},
      {"int_max", std::numeric_limits<std::int32_t>::max()},
      {"integral_number", 300.0},  // a number that happens to be whole stays a number
      {"negative_zero", -0.0},
      {"fraction", 0.1},
      {"tiny", 5e-324},
      {"huge", 1.7976931348623157e308},
      {"infinity", inf},
      {"minus_infinity", -inf},
      {"empty_text", ""},
      {"text", "05"},
      {"awkward_text", "it's \"quoted\"; DROP TABLE entries; --\n\t\\ \xc3\xa9 \xe2\x9c\x93"},
      {"text_like_number", "1.0"},
      {"empty_list", StoreList{}},
      {"list_of_empty_text", StoreList{""}},
      {"spot_list", StoreList{"", std::int32_t{2}, std::int32_t{5}}},
      {"nested", StoreList{"", StoreList{StoreList{}, "", true, 2.0}, std::int32_t{-7}}},
      {"odd key 'with' \"quotes\" and spaces", std::int32_t{1}},
      {"", "the empty key"},
  };
}

TEST(StoreValueCodec, NestingIsBoundedAndBracketsInTextDoNotCount) {
  // A depth of 3 gives "[[[]]]".
  auto nested = [](int depth) { return std::string(size_t(depth), '[') + std::string(size_t(depth), ']'); };
  // The limit itself is still accepted, and one level more is refused.
  EXPECT_TRUE(rt::decodeStoreValue(nested(rt::kMaxStoreDepth)).has_value());
  EXPECT_FALSE(rt::decodeStoreValue(nested(rt::kMaxStoreDepth + 1)).has_value());
  // A decoder that went down level by level without a limit could run out of stack on such input
  // instead of returning.
  EXPECT_FALSE(rt::decodeStoreValue(nested(50000)).has_value());
  // The 200 brackets are inside a text and open no list. The escaped quote after them does not end
  // the text, so the bracket that follows it must not be counted either.
  const std::string text = "[\"" + std::string(200, '[') + "\\\"[\"]";
  EXPECT_EQ(rt::decodeStoreValue(text), StoreValue(StoreList{std::string(200, '[') + "\"["}));
}

TEST(SqliteStore, EveryTypeReadsBackExactlyInANewProcess) {
  TempDir dir;
  const auto file = dir / "kestrel06.db";
  ASSERT_EQ(inChild([&] {
              SqliteStore store(file, {});
              for (const auto& c : typeCases()) store.set(c.key, c.value);
              // Kept out of the table because a NaN is unequal to itself, which would fail the
              // comparison in the loop below.
              store.set("nan", std::numeric_limits<double>::quiet_NaN());
              return store.flush() ? 0 : 1;
            }),
            0);

  Traces traces;
  SqliteStore store(file, traces.sink());
  // Opening a healthy file is silent; trace lines are for trouble.
  EXPECT_TRUE(traces.lines.empty());
  for (const auto& c : typeCases()) {
    SCOPED_TRACE(c.key);
    auto got = store.get(c.key);
    ASSERT_TRUE(got.has_value());
    // Compares the kind of value as well as the value, so that 300.0 cannot come back as the
    // integer 300 unnoticed.
    EXPECT_EQ(got->v.index(), c.value.v.index());
    EXPECT_EQ(*got, c.value);
    if (auto d = c.value.asNumber()) {
      // -0.0 and 0.0 compare equal, so the sign is checked on its own.
      EXPECT_EQ(std::signbit(*got->asNumber()), std::signbit(*d));
    }
  }
  ASSERT_TRUE(store.get("nan") && store.get("nan")->asNumber());
  EXPECT_TRUE(std::isnan(*store.get("nan")->asNumber()));
  // The table plus the "nan" key, which the child wrote separately.
  EXPECT_EQ(store.keys().size(), typeCases().size() + 1);
}

// Two ways to end with writes still held: a process that stops dead loses them but keeps what was
// flushed, and a store that is destroyed in the normal way writes them.
TEST(SqliteStore, WritesAreHeldUntilFlushAndWrittenAtTheNormalEnd) {
  TempDir dir;
  const auto file = dir / "kestrel06.db";
  // Killed without a flush: the held write is lost, the flushed one kept.
  ASSERT_EQ(inChild([&] {
              SqliteStore store(file, {});
              store.set("lastFrame", std::int32_t{4});
              if (!store.flush()) return 1;
              // Held in memory and not flushed: the next start must still find 4, and no score.
              store.set("lastFrame", std::int32_t{9});
              store.set("score", std::int32_t{70});
              _exit(0);  // the store is never destroyed
              return 0;
            }),
            0);
  {
    SqliteStore store(file, {});
    EXPECT_EQ(store.get("lastFrame"), StoreValue(std::int32_t{4}));
    EXPECT_FALSE(store.get("score"));
    // A normal end (the store destroyed) writes what is held.
    store.set("score", std::int32_t{70});
    // A removal is held like any other write and has to reach the file at the end of this scope
    // too.
    store.remove("lastFrame");
  }
  SqliteStore store(file, {});
  EXPECT_EQ(store.get("score"), StoreValue(std::int32_t{70}));
  EXPECT_FALSE(store.get("lastFrame"));
}

TEST(SqliteStore, SizeIsZeroExactlyWhenNoKeyIsStored) {
  TempDir dir;
  const auto file = dir / "kestrel06.db";
  SqliteStore store(file, {});
  EXPECT_EQ(store.size(), 0u);
  store.set("a", "");
  EXPECT_GT(store.size(), 0u) << "a key holding the empty text is still stored";
  store.set("a", StoreList{});
  EXPECT_GT(store.size(), 0u);
  store.remove("a");
  EXPECT_EQ(store.size(), 0u);

  // The size counts the bytes of the key and of the stored value: 9 for lastFrame and 1 for "5"
  // make 10. Replacing 5 by 9 leaves it at 10.
  store.set("lastFrame", std::int32_t{5});
  const auto one = store.size();
  store.set("lastFrame", std::int32_t{9});
  EXPECT_EQ(store.size(), one) << "replacing a value of the same length keeps the size";
  store.set("MArr1", StoreList{"", std::int32_t{1}, std::int32_t{2}});
  EXPECT_GT(store.size(), one);
  // Puts the keys on disk first, so that clear() has flushed rows to remove and not just held
  // ones.
  ASSERT_TRUE(store.flush());
  store.clear();
  EXPECT_EQ(store.size(), 0u);
  EXPECT_TRUE(store.keys().empty());
}

TEST(SqliteStore, ClearEmptiesTheDiskAtOnceWithoutAFlush) {
  TempDir dir;
  const auto file = dir / "kestrel06.db";
  {
    SqliteStore store(file, {});
    store.set("lastFrame", std::int32_t{5});
  }
  ASSERT_EQ(inChild([&] {
              SqliteStore store(file, {});
              // Makes sure there was something to clear; on an empty file the checks at the end
              // would pass without proving anything.
              if (store.keys().size() != 1) return 1;
              store.clear();
              _exit(0);  // killed right after: no flush, no destructor
              return 0;
            }),
            0);
  SqliteStore store(file, {});
  EXPECT_EQ(store.size(), 0u);
  EXPECT_TRUE(store.keys().empty());
}

TEST(SqliteStore, ClearThenNewWritesKeepsOnlyTheNewOnes) {
  TempDir dir;
  const auto file = dir / "kestrel06.db";
  {
    SqliteStore store(file, {});
    store.set("old", true);
    store.set("kept", std::int32_t{1});
    ASSERT_TRUE(store.flush());
    // A held write from before the clear. It must not turn up again with the next flush.
    store.set("unflushed", true);
    store.clear();
    // The same key as before the clear with a new value: the clear may take away the old row but
    // not this later write.
    store.set("kept", std::int32_t{2});
    ASSERT_TRUE(store.flush());
  }
  SqliteStore store(file, {});
  EXPECT_EQ(store.keys(), std::vector<std::string>{"kept"});
  EXPECT_EQ(store.get("kept"), StoreValue(std::int32_t{2}));
}

// Other tests use this store in place of the real one, so it has to follow the same rules: size()
// counts keys and encoded values, flush() fixes a state, and reload() returns to it.
TEST(MemoryStore, SizeFlushAndReloadBehaveAsTheRealStore) {
  rt::MemoryStore store;
  EXPECT_EQ(store.size(), 0u);
  store.set("a", "");
  EXPECT_EQ(store.size(), 3u) << "the key's byte and the two of \"\"";
  ASSERT_TRUE(store.flush());
  // Set after the flush, so the reload drops it and leaves "a" alone.
  store.set("b", 2.0);
  store.reload();
  EXPECT_EQ(store.keys(), std::vector<std::string>{"a"});
  store.clear();
  EXPECT_EQ(store.size(), 0u);
  // clear() also empties the flushed copy without waiting for a flush, as the SQLite store empties
  // the disk at once.
  EXPECT_TRUE(store.flushed().empty());
}

// Each of these files in the store's place leaves the game starting with an empty store, with one
// trace line, and the old file kept byte for byte beside it.
struct DamageCase {
  const char* name;
  // Puts the damaged thing at the path where the store will look for its database.
  void (*make)(const std::filesystem::path& file);
  const char* traceMentions;
};

void makeGarbage(const std::filesystem::path& f) { writeBytes(f, std::string(4096, 'x') + "not a database"); }

// Runs SQL on the file behind the store's back. A failed assertion returns from this helper but
// not from the test that called it, which goes on with whatever file there is.
void makeSqlite(const std::filesystem::path& f, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(f.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
}

// A perfectly good SQLite database, so SQLite raises no objection and the store has to notice by
// itself that the contents are not its own.
void makeOtherSchema(const std::filesystem::path& f) {
  makeSqlite(f, "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('a', 1);");
}

// The table has the name and columns the store uses. What is lacking is the mark the store leaves
// in its own files, and the right table alone must not be enough.
void makeUnmarkedEntries(const std::filesystem::path& f) {
  makeSqlite(f, "CREATE TABLE entries(key TEXT PRIMARY KEY, value TEXT); INSERT INTO entries VALUES('a', '1');");
}

void makeNewerVersion(const std::filesystem::path& f) {
  { SqliteStore(f, {}).set("a", true); }
  // The file is a genuine store up to here; just its version number is raised, which is what the
  // trace line must name.
  makeSqlite(f, "PRAGMA user_version=2;");
}

void makeNoTable(const std::filesystem::path& f) {
  { SqliteStore(f, {}).set("a", true); }
  // Dropping the table leaves the marks in place, so the file passes as a store of this game and
  // fails one step later.
  makeSqlite(f, "DROP TABLE entries;");
}

void makeTruncated(const std::filesystem::path& f) {
  {
    SqliteStore store(f, {});
    // 400 values of 200 bytes come to 80,000 bytes and more, so the file has many pages and
    // cutting it in half takes away real data.
    for (int i = 0; i < 400; ++i) store.set("key" + std::to_string(i), std::string(200, 'v'));
  }
  makeSqlite(f, "PRAGMA journal_mode=DELETE;");  // fold the log into the file
  const std::string bytes = readBytes(f);
  writeBytes(f, bytes.substr(0, bytes.size() / 2));
}

void makeFolder(const std::filesystem::path& f) {
  std::filesystem::create_directory(f);
  // A file inside shows later whether the folder was moved as a whole.
  writeBytes(f / "inside", "kept");
}

// Each kind of damage is met by a first store, which has to move it aside and work at once in a
// new file. A second store confirms the new file, and then fresh garbage in the same place checks
// the numbering of the names.
TEST(SqliteStore, AnUnreadableDatabaseIsMovedAsideAndTheStoreStartsEmpty) {
  const DamageCase cases[] = {
      {"garbage bytes", makeGarbage, "unreadable"},
      {"another program's database", makeOtherSchema, "not a store of this game"},
      {"an entries table without our marks", makeUnmarkedEntries, "not a store of this game"},
      {"a newer layout", makeNewerVersion, "version 2"},
      {"our marks but no table of entries", makeNoTable, "no table of entries"},
      {"a file cut in half", makeTruncated, ""},
      {"a folder in the file's place", makeFolder, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const auto file = dir / "kestrel06.db";
    c.make(file);
    // Asked now, because opening the store puts a file where the folder was.
    const bool folder = std::filesystem::is_directory(file);
    const std::string before = folder ? std::string() : readBytes(file);

    Traces traces;
    {
      SqliteStore store(file, traces.sink());
      EXPECT_EQ(store.size(), 0u);
      EXPECT_TRUE(store.keys().empty());
      // A single line has to carry both the reason and the new name of the old file.
      ASSERT_EQ(traces.lines.size(), 1u);
      EXPECT_NE(traces.lines[0].find(c.traceMentions), std::string::npos) << traces.lines[0];
      EXPECT_NE(traces.lines[0].find("kestrel06.db.damaged-1"), std::string::npos) << traces.lines[0];
      EXPECT_EQ(store.movedAside(), dir / "kestrel06.db.damaged-1");
      store.set("lastFrame", std::int32_t{4});
      EXPECT_TRUE(store.flush());
    }
    const auto aside = dir / "kestrel06.db.damaged-1";
    EXPECT_TRUE(folder ? readBytes(aside / "inside") == "kept" : readBytes(aside) == before)
        << "the old file is kept unchanged beside the new one";

    // The new database works, and a second damage takes the next free name.
    Traces again;
    {
      SqliteStore store(file, again.sink());
      EXPECT_TRUE(again.lines.empty());
      EXPECT_EQ(store.get("lastFrame"), StoreValue(std::int32_t{4}));
    }
    // The garbage written next must stand alone: a log left over from the good database would
    // belong to a file that no longer exists. Removing a file that is not there is no error.
    std::filesystem::remove(dir / "kestrel06.db-wal");
    std::filesystem::remove(dir / "kestrel06.db-shm");
    makeGarbage(file);
    SqliteStore third(file, again.sink());
    // damaged-1 is taken by the first file, so the next free number is used and the earlier file
    // is not overwritten.
    EXPECT_EQ(third.movedAside(), dir / "kestrel06.db.damaged-2");
    EXPECT_TRUE(std::filesystem::exists(aside));
  }
}

// The stored form of one row, as SQLite holds it ("text:..." or "blob:HEX"), or "" when absent.
std::string rawRow(const std::filesystem::path& file, const std::string& keyExpr) {
  // Reads the row with SQLite directly, since the store would hide a value it cannot decode.
  // keyExpr is a piece of SQL and not plain text, so it can name a blob key such as x'6b' as well
  // as a quoted one.
  sqlite3* db = nullptr;
  std::string out;
  // Opened for reading, so that looking at a row cannot change the file under test.
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* s = nullptr;
    // The type tells a text from a blob with the same bytes, and the hex form shows bytes that are
    // not valid text. The number 3 appears as "text:33".
    const std::string sql = "SELECT typeof(value), hex(value) FROM entries WHERE key = " + keyExpr + ";";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
      out = std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, 0))) + ":" +
            reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
    // The statement goes before the connection, because sqlite3_close refuses to close one that
    // still has statements. Finalizing a null statement does nothing.
    sqlite3_finalize(s);
  }
  sqlite3_close(db);
  return out;
}

// Doubles the quotes inside, as SQL wants: it's becomes 'it''s'.
std::string sqlText(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("''") : std::string(1, c);
  return out + "'";
}

// Values the store cannot decode, as SQL expressions for the value column.
struct UnreadableCase {
  const char* name;
  std::string value;
};

// Each entry fails for its own reason. 4294967296 is two to the power of 32 and -2147483649 lies
// one below the smallest 32-bit integer. The bytes c3 28 are not valid UTF-8, and the blob made
// from '5' has readable bytes but the wrong column type.
std::vector<UnreadableCase> unreadableCases() {
  auto nested = [](int depth) { return sqlText(std::string(size_t(depth), '[') + std::string(size_t(depth), ']')); };
  return {
      {"an integer past 32 bits", "'4294967296'"},
      {"an integer below 32 bits", "'-2147483649'"},
      {"a JSON null", "'null'"},
      {"an empty object", "'{}'"},
      {"an object that is no number of ours", sqlText(R"({"number":"zero"})")},
      {"a list 65 deep", nested(rt::kMaxStoreDepth + 1)},
      {"a list 50,000 deep", nested(50000)},
      {"a lone surrogate", sqlText(R"("\ud800")")},
      {"a number past a double", "'1e400'"},
      {"text that is not JSON", "'{not json'"},
      {"two values", "'1 2'"},
      {"empty text", "''"},
      {"a blob", "x'00ff'"},
      {"a blob of good JSON", "CAST('5' AS BLOB)"},
      {"text that is not UTF-8", "CAST(x'22c328' AS TEXT)"},
  };
}

// Each value is tried under two keys: zz, which the other rows do not use, and lastFrame, which
// then has to count as missing. The store must open normally, show everything else, and carry the
// row through its own saves untouched.
TEST(SqliteStore, AValueThatCannotBeDecodedIsThatKeyMissingAndStaysInTheFile) {
  for (const auto& c : unreadableCases()) {
    for (const std::string key : {"zz", "lastFrame"}) {
      SCOPED_TRACE(std::string(c.name) + " under '" + key + "'");
      TempDir dir;
      const auto file = dir / "kestrel06.db";
      // The model of what the store should show, kept in step with it through both starts.
      rt::MemoryStore good;
      good.set("score", std::int32_t{70});
      good.set("MArr1", StoreList{"", std::int32_t{2}});
      // When the bad row sits under lastFrame, the model has no such key, which is how the store
      // should see it.
      if (key != "lastFrame") good.set("lastFrame", std::int32_t{5});
      {
        SqliteStore store(file, {});
        for (const auto& k : good.keys()) store.set(k, *good.get(k));
      }
      makeSqlite(file, ("INSERT OR REPLACE INTO entries VALUES(" + sqlText(key) + ", " + c.value + ");").c_str());
      const std::string raw = rawRow(file, sqlText(key));
      // An empty text would mean the row is not there, and comparing it with another empty text
      // later would pass for nothing.
      ASSERT_NE(raw, "");

      // The second start reads a file that the store itself has saved, so a row lost or altered by
      // that save would show.
      for (int start = 0; start < 2; ++start) {
        Traces traces;
        {
          SqliteStore store(file, traces.sink());
          EXPECT_EQ(store.access(), SqliteStore::Access::ReadWrite);
          EXPECT_TRUE(store.movedAside().empty());
          EXPECT_FALSE(store.get(key));
          EXPECT_EQ(store.keys(), good.keys());
          EXPECT_EQ(store.size(), good.size()) << "the unreadable row counts for nothing";
          for (const auto& k : good.keys()) EXPECT_EQ(store.get(k), good.get(k)) << k;
          // One line for the one bad row, at the second start as well, naming the key.
          ASSERT_EQ(traces.lines.size(), 1u);
          EXPECT_NE(traces.lines[0].find("'" + key + "'"), std::string::npos) << traces.lines[0];
          // A save of everything else leaves the row as it is.
          store.set("score", std::int32_t{77 + start});
          EXPECT_TRUE(store.flush());
        }
        EXPECT_EQ(rawRow(file, sqlText(key)), raw);
        EXPECT_FALSE(std::filesystem::exists(dir / "kestrel06.db.damaged-1"));
        // Follows the score the store has just saved, 77 and then 78, so the next start is
        // compared with the right value.
        good.set("score", std::int32_t{77 + start});
      }
    }
  }
}

// Four rows the store cannot use meet the three ways a row may go: set is overwritten, removed is
// removed, and the other two are left alone until clear().
TEST(SqliteStore, AnUnreadableRowGoesOnlyWhenItsKeyIsWrittenRemovedOrCleared) {
  TempDir dir;
  const auto file = dir / "kestrel06.db";
  { SqliteStore(file, {}).set("good", true); }
  // Rows the game never asked for: an unreadable value, a key that is not text.
  makeSqlite(file, "INSERT INTO entries VALUES('set', 'null'), ('removed', '{}'), ('kept', x'00'), (x'6b', '1');");
  {
    SqliteStore store(file, {});
    // The row with the blob key is not listed either, although its value '1' could be decoded.
    EXPECT_EQ(store.keys(), std::vector<std::string>{"good"});
    store.set("set", std::int32_t{3});
    store.remove("removed");
    // Removing a key that is not stored must not make the flush fail.
    store.remove("not there at all");
    ASSERT_TRUE(store.flush());
  }
  EXPECT_EQ(rawRow(file, "'set'"), "text:" + std::string("33"));  // "3"
  EXPECT_EQ(rawRow(file, "'removed'"), "");
  EXPECT_EQ(rawRow(file, "'kept'"), "blob:00");
  // x'6b' is the byte of the letter k, but as a blob it is a different key from the text 'k'. Its
  // value '1' has the byte 31.
  EXPECT_EQ(rawRow(file, "x'6b'"), "text:31");
  {
    SqliteStore store(file, {});
    EXPECT_EQ(store.keys(), (std::vector<std::string>{"good", "set"}));
    store.clear();  // a new game: nothing of the old file stays
  }
  EXPECT_EQ(rawRow(file, "'kept'"), "");
  EXPECT_EQ(rawRow(file, "x'6b'"), "");
}

// The folders are created when they are missing. Opening a name again gives back the same store,
// since two stores on one file would lock each other out.
TEST(SqliteStoreFactory, OneDatabasePerNameInTheDataFolder) {
  TempDir dir;
  SqliteStoreFactory stores(dir / "nested" / "data", {});
  rt::Store& game = stores.open("kestrel06");
  EXPECT_EQ(&stores.open("kestrel06"), &game);
  rt::Store& rating = stores.open("rating");
  EXPECT_NE(&rating, &game);
  game.set("a", true);
  rating.set("launches", std::int32_t{1});
  stores.flushAll();
  EXPECT_TRUE(std::filesystem::exists(dir / "nested" / "data" / "kestrel06.db"));
  EXPECT_TRUE(std::filesystem::exists(dir / "nested" / "data" / "rating.db"));
  // The name becomes part of a file path, so separators, dots, spaces and an empty name are
  // refused with an exception and cannot lead out of the data folder.
  for (const char* bad : {"", "../kestrel06", "a/b", "sub\\name", "name.db", "x y"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(stores.open(bad), std::invalid_argument);
  }
}

TEST(SqliteStoreFactory, EachNameKeepsItsOwnKeys) {
  TempDir dir;
  {
    // The factory ends with this scope and lets go of its databases, so rating.db can be opened
    // directly below.
    SqliteStoreFactory stores(dir.path(), {});
    stores.open("kestrel06").set("a", true);
    stores.open("rating").set("launches", std::int32_t{1});
    stores.flushAll();
  }
  SqliteStore rating(dir / "rating.db", {});
  EXPECT_EQ(rating.keys(), std::vector<std::string>{"launches"});
}

TEST(SqliteStoreFactory, DataFolderComesFromTheFlagThenTheEnvironment) {
  const char* saved = std::getenv("ESCAPE_DATA_DIR");
  // Copied at once, because the setenv calls below may invalidate the pointer. After that saved
  // tells just whether the variable existed.
  const std::string keep = saved ? saved : "";
  setenv("ESCAPE_DATA_DIR", "/from/env", 1);
  EXPECT_EQ(SqliteStoreFactory::dataDir(std::string("/from/flag")), "/from/flag");
  EXPECT_EQ(SqliteStoreFactory::dataDir(), "/from/env");
  // An empty variable counts as not set, so the search has to go on to the per-user folder.
  setenv("ESCAPE_DATA_DIR", "", 1);
  TempDir home;  // the per-user folder, made in a folder of the test's own
  const char* data = std::getenv("XDG_DATA_HOME");
  const std::string keepData = data ? data : "";
  setenv("XDG_DATA_HOME", home.path().c_str(), 1);
  EXPECT_NE(SqliteStoreFactory::dataDir(), "");
  if (data) setenv("XDG_DATA_HOME", keepData.c_str(), 1);
  else unsetenv("XDG_DATA_HOME");
  // Restores what was found, and a variable that did not exist is removed again and not left
  // empty, so later tests see the environment they started with.
  if (saved) setenv("ESCAPE_DATA_DIR", keep.c_str(), 1);
  else unsetenv("ESCAPE_DATA_DIR");
}

// The save record of the game has 210 keys of mixed types; every one carries the generation that
// wrote it, so a read finds out whether it sees one whole record.
constexpr int kRecordKeys = 210;

void writeRecord(rt::Store& store, std::int32_t generation) {
  for (int i = 0; i < kRecordKeys; ++i) {
    const std::string key = "key" + std::to_string(i);
    // Four kinds by turns. Generation 7 gives 7, "gen-7", a list with 7 in it, and 7.5, so a row
    // left from another generation shows up whatever its type.
    switch (i % 4) {
      case 0: store.set(key, generation); break;
      case 1: store.set(key, "gen-" + std::to_string(generation)); break;
      case 2: store.set(key, StoreList{"", generation}); break;
      default: store.set(key, generation + 0.5); break;
    }
  }
}

// The generation of the whole record, or -1 when the keys disagree or some are missing.
int recordGeneration(const rt::Store& store) {
  if (store.keys().size() != static_cast<std::size_t>(kRecordKeys)) return -1;
  auto g = store.get("key0");
  if (!g || !g->asInt()) return -1;
  rt::MemoryStore expected;
  // Rebuilds the record that key0 claims to belong to and compares key by key. If key0 is from
  // generation 8 and key1 still reads "gen-7", the result is -1.
  writeRecord(expected, *g->asInt());
  for (const auto& key : expected.keys())
    if (store.get(key) != expected.get(key)) return -1;
  return *g->asInt();
}

// In each round a child saves one generation after another until it is killed, and the parent then
// opens the file and asks which generation it holds. A save counts as one step: what is found must
// be whole and not older than before.
TEST(SqliteStore, AKilledSaveLeavesTheOldRecordOrTheNewNeverAMix) {
  TempDir dir;
  const auto file = dir / "kestrel06.db";
  {
    SqliteStore store(file, {});
    // A complete record to begin with, so the first round has an old record to fall back on if no
    // save gets through.
    writeRecord(store, 0);
    ASSERT_TRUE(store.flush());
  }
  // The fixed seed repeats the same choices in each run, although the exact moment of the kill
  // still depends on the machine.
  std::mt19937 random(20240611u);
  int lastGeneration = 0;
  int advanced = 0;
  for (int round = 0; round < 200; ++round) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // The child loops without end, so it must not outlive a test process that dies before
      // killing it.
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      close(ready[0]);
      SqliteStore store(file, {});
      auto g = store.get("key0");
      // Carries on from the generation in the file, so the numbers rise from round to round and
      // the parent can tell an older record from a newer one.
      std::int32_t generation = g && g->asInt() ? *g->asInt() : 0;
      for (;;) {
        writeRecord(store, ++generation);
        if (!store.flush()) _exit(3);
        // Sent after flush() has returned, so each byte the parent reads stands for a generation
        // that is already saved.
        if (write(ready[1], "s", 1) != 1) _exit(4);
      }
    }
    close(ready[1]);
    // Let the child finish a random number of saves (none, at times), then kill it somewhere in
    // the middle of the next one: a random stretch of work stands in for a random moment.
    const int saves = static_cast<int>(random() % 3);
    char byte;
    for (int s = 0; s < saves; ++s) ASSERT_EQ(read(ready[0], &byte, 1), 1);
    // volatile keeps the compiler from removing a loop whose result is not used.
    volatile unsigned spin = 0;
    for (unsigned n = random() % 400000; n > 0; --n) spin = spin + 1;
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    close(ready[0]);
    // The child must have died from the kill. An exit of its own, 3 for a failed flush or 4 for a
    // failed write to the pipe, means the round did not test what it should.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child ended by itself, status " << status;

    Traces traces;
    SqliteStore store(file, traces.sink());
    // A store whose writer was killed is not damaged, so opening it must give no trace line.
    ASSERT_TRUE(traces.lines.empty()) << traces.lines[0];
    const int generation = recordGeneration(store);
    // A mixed or incomplete record comes back as -1, which is below any earlier generation, so
    // this one comparison covers both faults as well as a step back.
    ASSERT_GE(generation, lastGeneration) << "round " << round << ": a mixed, missing or older record";
    if (generation > lastGeneration) ++advanced;
    lastGeneration = generation;
  }
  // Rounds that wait for one or two saves are bound to advance, and about two thirds of the 200
  // do. With too few, the kills would have come before any save and shown nothing.
  EXPECT_GT(advanced, 50) << "the kills should land after some saves";
}

}  // namespace
