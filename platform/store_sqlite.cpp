// The persistent store on SQLite. See store_sqlite.h for what it promises.
#include "platform/store_sqlite.h"

#include "platform/user_folders.h"

#include <SDL.h>
#include <sqlite3.h>

#include <cctype>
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

std::filesystem::path withSuffix(const std::filesystem::path& p, const std::string& suffix) {
  return std::filesystem::path(p.native() + suffix);
}

// A database opened read-only and immutable takes no locks and reads no log: SQLite's way of
// reading a file in a folder where it can make neither. The path goes into a URI, so every byte
// outside the plain ones is escaped.
std::string immutableUri(const std::filesystem::path& file) {
  std::string uri = "file:";
  std::error_code ec;
  const std::filesystem::path whole = std::filesystem::absolute(file, ec);
  for (const unsigned char c : (ec ? file : whole).string()) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      uri += static_cast<char>(c);
    } else {
      static constexpr char kHex[] = "0123456789ABCDEF";
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 15];
    }
  }
  return uri + "?immutable=1";
}

// A log beside the file that holds something: the file alone is then not the whole record.
bool logHoldsFrames(const std::filesystem::path& file) {
  std::error_code ec;
  const auto log = withSuffix(file, "-wal");
  return std::filesystem::is_regular_file(log, ec) && std::filesystem::file_size(log, ec) > 0 && !ec;
}

int waitWhileBusy(void* until, int) {
  if (std::chrono::steady_clock::now() >= *static_cast<std::chrono::steady_clock::time_point*>(until)) return 0;
  sqlite3_sleep(10);
  return 1;
}

}  // namespace

SqliteStore::SqliteStore(std::filesystem::path file, rt::TraceSink trace)
    : file_(std::move(file)), trace_(std::move(trace)) {
  start();
}

SqliteStore::~SqliteStore() {
  if (pending() && access_ == Access::ReadWrite) flush();
  closeDb();
}

void SqliteStore::trace(const std::string& line) const {
  if (trace_) trace_("store " + file_.stem().string() + ": " + line);
}

void SqliteStore::closeDb() {
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

void SqliteStore::forget() {
  closeDb();
  data_.clear();
  unreadable_.clear();
  bytes_ = 0;
}

bool SqliteStore::exec(const char* sql, std::string* why) {
  char* err = nullptr;
  const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &err);
  if (rc != SQLITE_OK && why) *why = err ? err : sqlite3_errstr(rc);
  sqlite3_free(err);
  return rc == SQLITE_OK;
}

// Only SQLite's own word that the bytes are not a database, or are a broken one, makes a file
// damaged. A lock, a full disk, a folder that cannot be written or an error of the system says
// nothing about the file, which is then left exactly as it is.
SqliteStore::Outcome SqliteStore::failure(const char* what, int rc) {
  Outcome out;
  const int primary = rc & 0xff;
  if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) out.verdict = Verdict::Busy;
  else if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) out.verdict = Verdict::Damaged;
  else out.verdict = Verdict::Unusable;
  out.why = std::string(what) + ": " + (db_ && sqlite3_errcode(db_) == rc ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
  return out;
}

void SqliteStore::start() {
  busyUntil_ = std::chrono::steady_clock::now() + kBusyWait;
  std::error_code ec;
  if (std::filesystem::is_directory(file_, ec)) {
    moveAside("a folder stands in the file's place");
    return;
  }
  Outcome rw = openReadWrite();
  if (rw.verdict == Verdict::Ok) {
    access_ = Access::ReadWrite;
    traceUnreadable();
    return;
  }
  forget();
  if (rw.verdict == Verdict::Damaged) {
    moveAside(rw.why);
    return;
  }
  if (rw.verdict == Verdict::Unusable) {
    // It may still read: as any reader would, and failing that (no log and no index can be made
    // beside it) as an unchanging file, which is only sound when no log holds part of the record.
    Outcome ro = openReadOnly(false);
    if (ro.verdict == Verdict::Unusable && !logHoldsFrames(file_)) {
      forget();
      ro = openReadOnly(true);
    }
    closeDb();  // everything is in memory; a read-only store needs no hold on the file
    if (ro.verdict == Verdict::Ok) {
      access_ = Access::ReadOnly;
      whyNotWritten_ = "the file can be read but not written here (" + rw.why + ")";
      trace(file_.filename().string() + " can be read but not written here (" + rw.why +
            "): continuing works, nothing is saved");
      traceUnreadable();
      return;
    }
    forget();
    if (ro.verdict == Verdict::Damaged) {
      moveAside(ro.why);
      return;
    }
    if (ro.verdict == Verdict::Busy) rw = ro;
  }
  access_ = Access::MemoryOnly;
  if (rw.verdict == Verdict::Busy) {
    whyNotWritten_ = "the file is held by another program";
    trace(file_.filename().string() + " is held by another program, perhaps another copy of the game (" + rw.why +
          "): starting without it, nothing is read from it or saved over it");
  } else {
    whyNotWritten_ = "the file cannot be opened (" + rw.why + ")";
    trace(file_.filename().string() + " cannot be opened (" + rw.why +
          "): starting without it, nothing is read from it or saved over it");
  }
}

void SqliteStore::traceUnreadable() const {
  if (unreadable_.empty()) return;
  std::string names;
  for (const auto& key : unreadable_) names += (names.empty() ? "'" : ", '") + key + "'";
  trace(std::to_string(unreadable_.size()) + (unreadable_.size() == 1 ? " value" : " values") +
        " cannot be read and count as missing, left in the file as they are: " + names);
}

SqliteStore::Outcome SqliteStore::openReadWrite() {
  std::error_code ec;
  if (!file_.parent_path().empty()) std::filesystem::create_directories(file_.parent_path(), ec);
  const int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) return failure("cannot open", rc);
  if (sqlite3_db_readonly(db_, "main") == 1) return {Verdict::Unusable, "the file is read-only"};
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_handler(db_, waitWhileBusy, &busyUntil_);
  // Held from the first read to the close: no other program writes the save meanwhile, and the
  // log needs no shared index file beside it.
  std::string err;
  if (!exec("PRAGMA locking_mode=EXCLUSIVE;", &err)) return {Verdict::Unusable, "cannot lock: " + err};
  return load(true);
}

SqliteStore::Outcome SqliteStore::openReadOnly(bool immutable) {
  const std::string name = immutable ? immutableUri(file_) : file_.string();
  const int rc = sqlite3_open_v2(name.c_str(), &db_, SQLITE_OPEN_READONLY | (immutable ? SQLITE_OPEN_URI : 0), nullptr);
  if (rc != SQLITE_OK) return failure("cannot open", rc);
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_handler(db_, waitWhileBusy, &busyUntil_);
  return load(false);
}

SqliteStore::Outcome SqliteStore::load(bool writable) {
  // The header tells a fresh file from ours and from anyone else's; reading it is also the first
  // read of the file, where a file that is not a database at all shows itself.
  std::optional<int> marks[3];
  const char* const queries[3] = {"PRAGMA application_id;", "PRAGMA user_version;", "SELECT count(*) FROM sqlite_schema;"};
  for (int i = 0; i < 3; ++i) {
    Statement s(db_, queries[i]);
    const int step = s.ok() ? s.step() : sqlite3_errcode(db_);
    if (step != SQLITE_ROW) return failure("unreadable", step);
    marks[i] = sqlite3_column_int(s.get(), 0);
  }
  const int appId = *marks[0], version = *marks[1], tables = *marks[2];
  if (appId == 0 && version == 0 && tables == 0) {
    if (!writable) return {};  // a fresh file read-only: an empty store
    // A new file: lay out our table. WAL first: it cannot change inside a transaction.
    static const std::string create = std::string("PRAGMA journal_mode=WAL; BEGIN IMMEDIATE; ") + kCreateSchema +
                                      " PRAGMA application_id=" + std::to_string(kApplicationId) +
                                      "; PRAGMA user_version=" + std::to_string(kSchemaVersion) + "; COMMIT;";
    const int rc = sqlite3_exec(db_, create.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
      Outcome out = failure("cannot create", rc);
      exec("ROLLBACK;");
      return out;
    }
  } else if (appId != kApplicationId || version != kSchemaVersion) {
    return {Verdict::Damaged, "not a store of this game (application id " + std::to_string(appId) + ", version " +
                                  std::to_string(version) + ")"};
  }

  {
    Statement check(db_, "PRAGMA quick_check;");
    const int step = check.ok() ? check.step() : sqlite3_errcode(db_);
    if (step != SQLITE_ROW) return failure("unreadable", step);
    const std::string verdict = check.columnText(0);
    if (verdict != "ok") return {Verdict::Damaged, "damaged: " + verdict};
  }

  Statement read(db_, "SELECT key, value FROM entries;");
  if (!read.ok()) {
    const int rc = sqlite3_errcode(db_);
    // Our marks but no table of entries: a file of ours broken by hand.
    if (rc == SQLITE_ERROR) return {Verdict::Damaged, std::string("no table of entries: ") + sqlite3_errmsg(db_)};
    return failure("unreadable entries", rc);
  }
  // Key by key: a value that does not decode (or a key that is not text) is that one key missing,
  // and its row stays as it is.
  int step;
  while ((step = read.step()) == SQLITE_ROW) {
    if (sqlite3_column_type(read.get(), 0) != SQLITE_TEXT) continue;
    std::string key = read.columnText(0);
    std::optional<rt::StoreValue> value;
    std::string encoded;
    if (sqlite3_column_type(read.get(), 1) == SQLITE_TEXT) {
      encoded = read.columnText(1);
      value = rt::decodeStoreValue(encoded);
    }
    if (!value) {
      unreadable_.insert(std::move(key));
      continue;
    }
    bytes_ += key.size() + encoded.size();
    data_.emplace(std::move(key), Entry{std::move(*value), std::move(encoded)});
  }
  if (step != SQLITE_DONE) return failure("unreadable entries", step);
  if (!writable) return {};

  // Durable commits: with WAL, FULL syncs the log at every commit, and a commit is all or nothing.
  // Only now, once the file has proved to be ours and whole: a file we will move aside is never
  // touched.
  const int rc = sqlite3_exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return failure("cannot set up", rc);
  return {};
}

void SqliteStore::moveAside(const std::string& why) {
  forget();
  std::error_code ec;
  std::filesystem::path target;
  if (std::filesystem::exists(std::filesystem::symlink_status(file_, ec))) {
    for (int n = 1;; ++n) {
      target = withSuffix(file_, ".damaged-" + std::to_string(n));
      if (!std::filesystem::exists(std::filesystem::symlink_status(target, ec))) break;
    }
    std::filesystem::rename(file_, target, ec);
    if (ec) {
      access_ = Access::MemoryOnly;
      whyNotWritten_ = "the damaged file cannot be moved aside";
      trace(why + "; cannot move it aside (" + ec.message() + "), keeping it and holding the data in memory only");
      return;
    }
    movedAside_ = target;
    // Its log and index travel with it, so the moved file stays whole and the new one starts clean.
    for (const char* side : {"-wal", "-shm"}) {
      const auto from = withSuffix(file_, side);
      if (std::filesystem::exists(std::filesystem::symlink_status(from, ec)))
        std::filesystem::rename(from, withSuffix(target, side), ec);
    }
  }
  const Outcome again = openReadWrite();
  if (again.verdict != Verdict::Ok) {
    forget();
    access_ = Access::MemoryOnly;
    whyNotWritten_ = "no database could be made (" + again.why + ")";
    trace(why + "; a new database cannot be made either (" + again.why + "), holding the data in memory only");
    return;
  }
  access_ = Access::ReadWrite;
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
  unreadable_.erase(key);
  dirty_.insert(key);
}

void SqliteStore::remove(const std::string& key) {
  auto it = data_.find(key);
  if (it != data_.end()) {
    bytes_ -= key.size() + it->second.encoded.size();
    data_.erase(it);
  } else if (unreadable_.erase(key) == 0) {
    return;
  }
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
  unreadable_.clear();
  dirty_.clear();
  bytes_ = 0;
  if (access_ != Access::ReadWrite || !db_) return;
  clearPending_ = true;
  busyUntil_ = std::chrono::steady_clock::now() + kBusyWait;
  std::string err;
  if (exec("DELETE FROM entries;", &err)) {
    clearPending_ = false;
  } else {
    trace("clear not written yet (" + err + "); the next flush writes it");
  }
}

bool SqliteStore::flush() {
  if (!pending()) return true;
  if (access_ != Access::ReadWrite || !db_) {
    trace("flush failed (" + whyNotWritten_ + "); the data stays in memory");
    return false;
  }
  busyUntil_ = std::chrono::steady_clock::now() + kBusyWait;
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
