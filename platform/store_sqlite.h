// The game's persistent store on SQLite: one database file per store name.
//
// Implemented:
//  [x] a table of key and JSON-encoded value (see rt::encodeStoreValue), marked with an
//      application id and a schema version so a database of anything else is never read as ours;
//  [x] writes held in memory until flush(), which writes every change in one transaction with
//      synchronous=FULL, so a process killed at any moment leaves the old record or the new one;
//  [x] clear() empties memory and disk at once;
//  [x] values read key by key: one that cannot be decoded is a missing key, left in the file as
//      it is until that key is written, removed or the store cleared;
//  [x] a database that SQLite cannot read (not a database, corrupt, another program's) is renamed
//      aside (never deleted) and the store starts empty, with one trace line;
//  [x] a database that reads but cannot be written here (a read-only folder or file, a full disk
//      at opening, something in the way of its log) is read read-only: continue works, flushes
//      fail and the file is never touched;
//  [x] a database held by another program (another copy of the game among them) is waited for a
//      bounded moment, then left alone: the store starts empty and never writes it;
//  [x] while it is open the store holds the database for itself (SQLite's exclusive locking), so
//      a second copy of the game on the same folder finds it busy and leaves the save to the first;
//  [x] held writes are flushed when the store is destroyed (the normal end of the application).
#pragma once
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "runtime/runtime.h"
#include "runtime/services/services.h"
#include "runtime/services/store.h"

struct sqlite3;

namespace platform {

class SqliteStore : public rt::Store {
 public:
  // Opens (or creates) the database at `file`. Never throws for a bad file: see above.
  SqliteStore(std::filesystem::path file, rt::TraceSink trace);
  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  std::optional<rt::StoreValue> get(const std::string& key) const override;
  void set(const std::string& key, rt::StoreValue value) override;
  void remove(const std::string& key) override;
  std::vector<std::string> keys() const override;
  std::size_t size() const override;
  void clear() override;
  bool flush() override;

  // How long opening or a flush waits for another program's hold on the database to end.
  static constexpr std::chrono::milliseconds kBusyWait{1000};

  enum class Access {
    ReadWrite,  // the database is ours: flushes write it
    ReadOnly,   // read at opening, never written: flushes fail
    MemoryOnly  // the file is left alone (busy, or nothing could be opened): flushes fail
  };
  Access access() const { return access_; }
  const std::filesystem::path& file() const { return file_; }
  // Where a damaged database was moved at opening, empty when none was.
  const std::filesystem::path& movedAside() const { return movedAside_; }
  bool pending() const { return clearPending_ || !dirty_.empty(); }

 private:
  struct Entry {
    rt::StoreValue value;
    std::string encoded;
  };
  // What an attempt at opening found.
  enum class Verdict { Ok, Busy, Unusable, Damaged };
  struct Outcome {
    Verdict verdict = Verdict::Ok;
    std::string why;
  };
  Outcome openReadWrite();
  Outcome openReadOnly(bool immutable);
  Outcome load(bool writable);
  Outcome failure(const char* what, int rc);
  void start();
  void closeDb();
  void forget();
  void traceUnreadable() const;
  void moveAside(const std::string& why);
  bool exec(const char* sql, std::string* why = nullptr);
  void trace(const std::string& line) const;

  std::filesystem::path file_;
  std::filesystem::path movedAside_;
  rt::TraceSink trace_;
  sqlite3* db_ = nullptr;
  Access access_ = Access::MemoryOnly;
  std::string whyNotWritten_;  // for flushes when access_ is not ReadWrite
  std::chrono::steady_clock::time_point busyUntil_;
  std::map<std::string, Entry> data_;
  std::set<std::string> unreadable_;  // keys in the file whose value does not decode
  std::set<std::string> dirty_;       // keys set or removed since the last flush
  bool clearPending_ = false;         // a clear whose disk half failed, redone by the next flush
  std::size_t bytes_ = 0;
};

// Opens one SqliteStore per name, as <dir>/<name>.db.
class SqliteStoreFactory : public rt::StoreFactory {
 public:
  SqliteStoreFactory(std::filesystem::path dir, rt::TraceSink trace);
  // Throws std::invalid_argument for a name that is not letters, digits, '-' and '_'.
  rt::Store& open(const std::string& name) override;
  void flushAll();  // every open store's held writes
  const std::filesystem::path& dir() const { return dir_; }

  // The data folder: `flag` (the --data-dir option) if given, else $ESCAPE_DATA_DIR if set and
  // not empty, else the user's data folder for the game.
  static std::filesystem::path dataDir(const std::optional<std::string>& flag = std::nullopt,
                                       const rt::TraceSink& trace = {});

 private:
  std::filesystem::path dir_;
  rt::TraceSink trace_;
  std::map<std::string, std::unique_ptr<SqliteStore>> stores_;
};

}  // namespace platform
