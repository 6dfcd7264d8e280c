// The persistent store on SQLite. See store_sqlite.h for what it promises.
#include "platform/store_sqlite.h"

#include "platform/user_folders.h"

#include <SDL.h>
#include <sqlite3.h>

#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace platform {
namespace {

// "KEST" in the database header marks a file as one of our stores; the version is that of the
// table layout below. A file with other marks is another program's, or a layout we cannot read.
constexpr int kApplicationId = 0x4B455354;
constexpr int kSchemaVersion = 1;
constexpr const char* kCreateSchema =
    "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) WITHOUT ROWID;";

// A prepared statement that finalizes itself.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  bool ok() const { return rc_ == SQLITE_OK && stmt_ != nullptr; }
  sqlite3_stmt* get() const { return stmt_; }
  int step() { return sqlite3_step(stmt_); }
  void reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
  bool bindText(int index, const std::string& text) {
    return sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC) == SQLITE_OK;
  }
  std::string columnText(int column) const {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  int rc_ = SQLITE_ERROR;
};

std::optional<int> pragmaInt(sqlite3* db, const char* sql) {
  Statement s(db, sql);
  if (!s.ok() || s.step() != SQLITE_ROW) return std::nullopt;
  return sqlite3_column_int(s.get(), 0);
}

std::filesystem::path withSuffix(const std::filesystem::path& p, const std::string& suffix) {
  return std::filesystem::path(p.native() + suffix);
}

}  // namespace

SqliteStore::SqliteStore(std::filesystem::path file, rt::TraceSink trace)
    : file_(std::move(file)), trace_(std::move(trace)) {
  std::string why;
  if (openAndLoad(why)) return;
  moveAside(why);
}

SqliteStore::~SqliteStore() {
  if (pending()) flush();
  closeDb();
}

void SqliteStore::trace(const std::string& line) const {
  if (trace_) trace_("store " + file_.stem().string() + ": " + line);
}

void SqliteStore::closeDb() {
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

bool SqliteStore::exec(const char* sql, std::string* why) {
  char* err = nullptr;
  const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &err);
  if (rc != SQLITE_OK && why) *why = err ? err : sqlite3_errstr(rc);
  sqlite3_free(err);
  return rc == SQLITE_OK;
}

bool SqliteStore::openAndLoad(std::string& why) {
  data_.clear();
  bytes_ = 0;
  std::error_code ec;
  if (!file_.parent_path().empty()) std::filesystem::create_directories(file_.parent_path(), ec);
  const int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    why = std::string("cannot open: ") + (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
    closeDb();
    return false;
  }
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, 2000);

  // The header tells a fresh file from ours and from anyone else's; reading it is also the first
  // read of the file, where a file that is not a database at all shows itself.
  const auto appId = pragmaInt(db_, "PRAGMA application_id;");
  const auto version = pragmaInt(db_, "PRAGMA user_version;");
  const auto tables = pragmaInt(db_, "SELECT count(*) FROM sqlite_schema;");
  if (!appId || !version || !tables) {
    why = std::string("unreadable: ") + sqlite3_errmsg(db_);
    closeDb();
    return false;
  }
  if (*appId == 0 && *version == 0 && *tables == 0) {
    // A new file: lay out our table. WAL first: it cannot change inside a transaction.
    std::string err;
    if (!exec("PRAGMA journal_mode=WAL;", &err) || !exec("BEGIN IMMEDIATE;", &err) || !exec(kCreateSchema, &err) ||
        !exec(("PRAGMA application_id=" + std::to_string(kApplicationId) + ";").c_str(), &err) ||
        !exec(("PRAGMA user_version=" + std::to_string(kSchemaVersion) + ";").c_str(), &err) ||
        !exec("COMMIT;", &err)) {
      why = "cannot create: " + err;
      closeDb();
      return false;
    }
  } else if (*appId != kApplicationId || *version != kSchemaVersion) {
    why = "not a store of this game (application id " + std::to_string(*appId) + ", version " +
          std::to_string(*version) + ")";
    closeDb();
    return false;
  }

  {
    Statement check(db_, "PRAGMA quick_check;");
    const std::string verdict = check.ok() && check.step() == SQLITE_ROW ? check.columnText(0) : sqlite3_errmsg(db_);
    if (verdict != "ok") {
      why = "damaged: " + verdict;
      closeDb();
      return false;
    }
  }

  Statement read(db_, "SELECT key, value FROM entries;");
  if (!read.ok()) {
    why = std::string("no table of entries: ") + sqlite3_errmsg(db_);
    closeDb();
    return false;
  }
  int step;
  while ((step = read.step()) == SQLITE_ROW) {
    std::string key = read.columnText(0);
    std::string encoded = read.columnText(1);
    auto value = rt::decodeStoreValue(encoded);
    if (!value) {
      why = "damaged value under key '" + key + "'";
      data_.clear();
      bytes_ = 0;
      closeDb();
      return false;
    }
    bytes_ += key.size() + encoded.size();
    data_.emplace(std::move(key), Entry{std::move(*value), std::move(encoded)});
  }
  if (step != SQLITE_DONE) {
    why = std::string("unreadable entries: ") + sqlite3_errmsg(db_);
    data_.clear();
    bytes_ = 0;
    closeDb();
    return false;
  }

  // Durable commits: with WAL, FULL syncs the log at every commit, and a commit is all or nothing.
  // Only now, once the file has proved to be ours and whole: a file we will move aside is never
  // touched.
  std::string err;
  if (!exec("PRAGMA journal_mode=WAL;", &err) || !exec("PRAGMA synchronous=FULL;", &err)) {
    why = "cannot set up: " + err;
    closeDb();
    return false;
  }
  return true;
}

void SqliteStore::moveAside(const std::string& why) {
  closeDb();
  data_.clear();
  bytes_ = 0;
  std::error_code ec;
  std::filesystem::path target;
  if (std::filesystem::exists(std::filesystem::symlink_status(file_, ec))) {
    for (int n = 1;; ++n) {
      target = withSuffix(file_, ".damaged-" + std::to_string(n));
      if (!std::filesystem::exists(std::filesystem::symlink_status(target, ec))) break;
    }
    std::filesystem::rename(file_, target, ec);
    if (ec) {
      trace(why + "; cannot move it aside (" + ec.message() + "), keeping it and holding the data in memory only");
      return;
    }
    movedAside_ = target;
    // Its log and index travel with it, so the moved file stays whole and the new one starts clean.
    for (const char* side : {"-wal", "-shm"}) {
      const auto from = withSuffix(file_, side);
      if (std::filesystem::exists(from, ec)) std::filesystem::rename(from, withSuffix(target, side), ec);
    }
  }
  std::string again;
  if (!openAndLoad(again)) {
    closeDb();
    data_.clear();
    bytes_ = 0;
    trace(why + "; a new database cannot be made either (" + again + "), holding the data in memory only");
    return;
  }
  trace(why + (movedAside_.empty() ? std::string() : "; moved aside to " + movedAside_.filename().string()) +
        ", starting empty");
}

std::optional<rt::StoreValue> SqliteStore::get(const std::string& key) const {
  auto it = data_.find(key);
  if (it == data_.end()) return std::nullopt;
  return it->second.value;
}

void SqliteStore::set(const std::string& key, rt::StoreValue value) {
  std::string encoded = rt::encodeStoreValue(value);
  auto it = data_.find(key);
  if (it != data_.end()) {
    bytes_ -= key.size() + it->second.encoded.size();
    it->second = Entry{std::move(value), std::move(encoded)};
    bytes_ += key.size() + it->second.encoded.size();
  } else {
    bytes_ += key.size() + encoded.size();
    data_.emplace(key, Entry{std::move(value), std::move(encoded)});
  }
  dirty_.insert(key);
}

void SqliteStore::remove(const std::string& key) {
  auto it = data_.find(key);
  if (it == data_.end()) return;
  bytes_ -= key.size() + it->second.encoded.size();
  data_.erase(it);
  dirty_.insert(key);
}

std::vector<std::string> SqliteStore::keys() const {
  std::vector<std::string> out;
  out.reserve(data_.size());
  for (const auto& [key, entry] : data_) out.push_back(key);
  return out;
}

std::size_t SqliteStore::size() const { return bytes_; }

void SqliteStore::clear() {
  data_.clear();
  dirty_.clear();
  bytes_ = 0;
  clearPending_ = true;
  if (!db_) return;
  std::string err;
  if (exec("DELETE FROM entries;", &err)) {
    clearPending_ = false;
  } else {
    trace("clear not written yet (" + err + "); the next flush writes it");
  }
}

bool SqliteStore::flush() {
  if (!pending()) return true;
  if (!db_) {
    trace("flush failed: no database; the data stays in memory");
    return false;
  }
  std::string err;
  auto fail = [&](const std::string& what) {
    trace("flush failed (" + what + "); the data stays in memory");
    exec("ROLLBACK;");
    return false;
  };
  if (!exec("BEGIN IMMEDIATE;", &err)) return fail(err);
  if (clearPending_ && !exec("DELETE FROM entries;", &err)) return fail(err);
  Statement put(db_, "INSERT INTO entries(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value;");
  Statement del(db_, "DELETE FROM entries WHERE key = ?1;");
  if (!put.ok() || !del.ok()) return fail(sqlite3_errmsg(db_));
  for (const std::string& key : dirty_) {
    auto it = data_.find(key);
    Statement& s = it != data_.end() ? put : del;
    if (!s.bindText(1, key) || (it != data_.end() && !s.bindText(2, it->second.encoded)) || s.step() != SQLITE_DONE)
      return fail(sqlite3_errmsg(db_));
    s.reset();
  }
  if (!exec("COMMIT;", &err)) return fail(err);
  dirty_.clear();
  clearPending_ = false;
  return true;
}

SqliteStoreFactory::SqliteStoreFactory(std::filesystem::path dir, rt::TraceSink trace)
    : dir_(std::move(dir)), trace_(std::move(trace)) {}

rt::Store& SqliteStoreFactory::open(const std::string& name) {
  // The name becomes a file name: keep it to a plain word so it can never reach another folder.
  const bool plain = !name.empty() && name.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                                             "0123456789-_") == std::string::npos;
  if (!plain) throw std::invalid_argument("store name must be letters, digits, '-' or '_': '" + name + "'");
  auto& slot = stores_[name];
  if (!slot) slot = std::make_unique<SqliteStore>(dir_ / (name + ".db"), trace_);
  return *slot;
}

void SqliteStoreFactory::flushAll() {
  for (auto& [name, store] : stores_) store->flush();
}

std::filesystem::path SqliteStoreFactory::dataDir(const std::optional<std::string>& flag, const rt::TraceSink& trace) {
  if (flag && !flag->empty()) return *flag;
  if (const char* env = std::getenv("ESCAPE_DATA_DIR"); env && *env) return env;
  return userDataFolder(trace);
}

}  // namespace platform
