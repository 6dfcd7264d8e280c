// The game's persistent store on SQLite: one database file per store name.
//
// Implemented:
//  [x] a table of key and JSON-encoded value (see rt::encodeStoreValue), marked with an
//      application id and a schema version so a database of anything else is never read as ours;
//  [x] writes held in memory until flush(), which writes every change in one transaction with
//      synchronous=FULL, so a process killed at any moment leaves the old record or the new one;
//  [x] clear() empties memory and disk at once;
//  [x] a database that cannot be opened or read is renamed aside (never deleted) and the store
//      starts empty, with one trace line;
//  [x] held writes are flushed when the store is destroyed (the normal end of the application).
#pragma once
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

  const std::filesystem::path& file() const { return file_; }
  // Where a damaged database was moved at opening, empty when none was.
  const std::filesystem::path& movedAside() const { return movedAside_; }
  bool pending() const { return clearPending_ || !dirty_.empty(); }

 private:
  struct Entry {
    rt::StoreValue value;
    std::string encoded;
  };
  bool openAndLoad(std::string& why);
  void closeDb();
  void moveAside(const std::string& why);
  bool exec(const char* sql, std::string* why = nullptr);
  void trace(const std::string& line) const;

  std::filesystem::path file_;
  std::filesystem::path movedAside_;
  rt::TraceSink trace_;
  sqlite3* db_ = nullptr;
  std::map<std::string, Entry> data_;
  std::set<std::string> dirty_;  // keys set or removed since the last flush
  bool clearPending_ = false;    // a clear whose disk half failed, redone by the next flush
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
