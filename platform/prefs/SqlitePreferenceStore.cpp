#include "platform/prefs/SqlitePreferenceStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <ctime>
#include <limits>
#include <optional>
#include <system_error>
#include <thread>

#include "platform/log/Log.h"
#include "platform/prefs/WalCheckpointer.h"

namespace tw {
namespace {

// The key column compares bytes (BINARY), so "Coins" and "coins" are two keys. `type` holds
// PrefType as a number; `value` keeps SQLite's own storage class for it.
constexpr const char* kSchemaSql =
    "CREATE TABLE IF NOT EXISTS prefs ("
    "key TEXT NOT NULL PRIMARY KEY COLLATE BINARY, "
    "type INTEGER NOT NULL, "
    "value) WITHOUT ROWID";

// SQLite's default ceiling for max_page_count, used to lift a test cap.
constexpr int64_t kUncappedPages = 1073741823;

// Why a file could not be opened: Unusable means SQLite found the file itself damaged or not a
// database (moving it aside helps); Transient means the file may well be fine (in use, a full or
// read-only disk, an I/O error, no memory, no permission) and must stay where it is, so that the
// next start reads it again. A full disk shows as an I/O error as often as not (the shared-memory
// index cannot grow), so only SQLite's own verdict on the contents counts as damage.
enum class OpenFailure { None, Unusable, Transient };

struct OpenedFile {
  OpenFailure failure = OpenFailure::None;
  sqlite3* db = nullptr;
  std::unordered_map<std::string, PrefValue> values;
  std::string error;
};

// SQLite's own busy handler sleeps a whole millisecond first. The write lock is normally held for
// well under that (the checkpoint thread starting the log over, another process's prefs command),
// so poll finely instead, for about kBusyTimeoutMs in all.
int OnBusy(void*, int attempts) {
  constexpr int kPollUs = 50;
  if (attempts * kPollUs >= SqlitePreferenceStore::kBusyTimeoutMs * 1000) return 0;
  std::this_thread::sleep_for(std::chrono::microseconds(kPollUs));
  return 1;
}

OpenFailure Classify(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB ? OpenFailure::Unusable : OpenFailure::Transient;
}

// Runs `sql` and collects the first column of every row as text. Returns the SQLite result code.
int Query(sqlite3* db, const char* sql, std::vector<std::string>* rows) {
  sqlite3_stmt* statement = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
    if (!rows) continue;
    const unsigned char* text = sqlite3_column_text(statement, 0);
    rows->emplace_back(text ? reinterpret_cast<const char*>(text) : "");
  }
  sqlite3_finalize(statement);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string ColumnBytes(sqlite3_stmt* statement, int column) {
  // Text first, then its length: the pointer is only valid after the conversion column_text does.
  const unsigned char* text = sqlite3_column_text(statement, column);
  const int size = sqlite3_column_bytes(statement, column);
  return text ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(size)) : std::string();
}

// Turns one stored row into a value; nullopt for a row this version cannot read.
std::optional<PrefValue> RowValue(sqlite3_stmt* statement) {
  const int64_t type = sqlite3_column_int64(statement, 1);
  const int storage = sqlite3_column_type(statement, 2);
  if (type == static_cast<int64_t>(PrefType::Int) && storage == SQLITE_INTEGER) {
    const int64_t v = sqlite3_column_int64(statement, 2);
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return std::nullopt;
    return PrefValue(static_cast<int32_t>(v));
  }
  if (type == static_cast<int64_t>(PrefType::Float)) {
    // SQLite stores a NaN as NULL.
    if (storage == SQLITE_NULL) return PrefValue(std::numeric_limits<float>::quiet_NaN());
    if (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER) {
      return PrefValue(static_cast<float>(sqlite3_column_double(statement, 2)));
    }
    return std::nullopt;
  }
  if (type == static_cast<int64_t>(PrefType::String) && (storage == SQLITE_TEXT || storage == SQLITE_BLOB)) {
    return PrefValue(ColumnBytes(statement, 2));
  }
  return std::nullopt;
}

int LoadRows(sqlite3* db, std::unordered_map<std::string, PrefValue>* values, int* skipped) {
  sqlite3_stmt* statement = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &statement, nullptr);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
    std::optional<PrefValue> value = RowValue(statement);
    if (!value || sqlite3_column_type(statement, 0) == SQLITE_NULL) {
      ++*skipped;
      continue;
    }
    values->insert_or_assign(ColumnBytes(statement, 0), std::move(*value));
  }
  sqlite3_finalize(statement);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

OpenedFile Fail(OpenedFile file, int rc, const std::string& step) {
  file.failure = Classify(rc);
  file.error = step + ": " + (file.db ? sqlite3_errmsg(file.db) : sqlite3_errstr(rc));
  sqlite3_close(file.db);
  file.db = nullptr;
  file.values.clear();
  return file;
}

// Opens the file, checks it and loads every row; on failure nothing stays open.
OpenedFile OpenFile(const std::filesystem::path& path) {
  OpenedFile file;
  int rc = sqlite3_open_v2(path.c_str(), &file.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) return Fail(std::move(file), rc, "open");
  sqlite3_extended_result_codes(file.db, 1);
  sqlite3_busy_handler(file.db, &OnBusy, nullptr);
  // Closing the last connection normally checkpoints and deletes the -wal file; a file that fails
  // the checks below must keep its log as found, so that only comes back on once they pass.
  sqlite3_db_config(file.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  // Check before the first write (the switch to WAL is one) so a damaged file is moved aside as found.
  std::vector<std::string> rows;
  rc = Query(file.db, "PRAGMA quick_check", &rows);
  if (rc != SQLITE_OK) return Fail(std::move(file), rc, "integrity check");
  if (rows.size() != 1 || rows[0] != "ok") {
    file.failure = OpenFailure::Unusable;
    file.error = "integrity check: " + (rows.empty() ? std::string("no result") : rows[0]);
    sqlite3_close(file.db);
    file.db = nullptr;
    return file;
  }

  rows.clear();
  rc = Query(file.db, "PRAGMA journal_mode=WAL", &rows);
  if (rc != SQLITE_OK) return Fail(std::move(file), rc, "journal mode");
  // Some file systems cannot share the log's index; the store still works, each commit just syncs.
  if (rows.empty() || rows[0] != "wal") {
    Log::Warning("prefs: " + path.string() + " cannot use a write-ahead log (journal mode " +
                 (rows.empty() ? std::string("unknown") : rows[0]) + "); writes will be slower");
  }
  rc = Query(file.db, "PRAGMA synchronous=NORMAL", nullptr);
  if (rc != SQLITE_OK) return Fail(std::move(file), rc, "synchronous mode");
  rc = Query(file.db, kSchemaSql, nullptr);
  if (rc != SQLITE_OK) return Fail(std::move(file), rc, "create table");

  int skipped = 0;
  rc = LoadRows(file.db, &file.values, &skipped);
  if (rc != SQLITE_OK) return Fail(std::move(file), rc, "load");
  sqlite3_db_config(file.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  if (skipped > 0) {
    Log::Warning("prefs: ignored " + std::to_string(skipped) + " unreadable row(s) in " + path.string());
  }
  return file;
}

std::string UtcStamp(std::chrono::system_clock::time_point now) {
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &tm);
  return text;
}

bool AnyExists(const std::filesystem::path& path) {
  std::error_code ec;
  for (const char* companion : {"", "-wal", "-shm"}) {
    if (std::filesystem::exists(path.string() + companion, ec)) return true;
  }
  return false;
}

// Renames the file and its -wal/-shm to "<name>.corrupt-<stamp>[-n]", picking the first n for which
// none of the three names is taken, so earlier evidence is never overwritten. Returns the main
// file's new name, or nullopt (logged) when the files could not be moved.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& path, const std::string& stamp) {
  // The log goes first: a fresh database beside an old log would replay the old log into it.
  constexpr std::array<const char*, 3> kCompanions = {"-wal", "-shm", ""};
  for (int attempt = 0; attempt < 1000; ++attempt) {
    const std::string suffix = ".corrupt-" + stamp + (attempt > 0 ? "-" + std::to_string(attempt) : "");
    bool taken = false;
    for (const char* companion : kCompanions) {
      std::error_code ec;
      const bool exists = std::filesystem::exists(path.string() + companion + suffix, ec);
      taken = taken || exists || ec;
    }
    if (taken) continue;
    for (const char* companion : kCompanions) {
      const std::string from = path.string() + companion;
      std::error_code ec;
      if (!std::filesystem::exists(from, ec)) continue;
      std::filesystem::rename(from, from + suffix, ec);
      if (ec) {
        Log::Error("prefs: cannot move " + from + " aside (" + ec.message() + "); leaving it untouched");
        return std::nullopt;
      }
    }
    return std::filesystem::path(path.string() + suffix);
  }
  Log::Error("prefs: no free name to move " + path.string() + " aside; leaving it untouched");
  return std::nullopt;
}

bool SameValue(const PrefValue& a, const PrefValue& b) {
  if (a.index() != b.index()) return false;
  // Bitwise for floats: -0.0 must still be written over 0.0, and a NaN over the same NaN need not be.
  if (const float* fa = std::get_if<float>(&a)) {
    return std::bit_cast<uint32_t>(*fa) == std::bit_cast<uint32_t>(std::get<float>(b));
  }
  return a == b;
}

}  // namespace

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::Open(const std::filesystem::path& dataDir) {
  return Open(dataDir, Options{});
}

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::Open(const std::filesystem::path& dataDir,
                                                                   Options options) {
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  if (ec) {
    Log::Error("prefs: cannot create data folder " + dataDir.string() + ": " + ec.message());
    return nullptr;
  }
  const std::filesystem::path path = dataDir / kFileName;
  OpenedFile file = OpenFile(path);
  if (file.failure == OpenFailure::Unusable && AnyExists(path)) {
    const auto now = options.now ? options.now() : std::chrono::system_clock::now();
    std::optional<std::filesystem::path> evidence = MoveAside(path, UtcStamp(now));
    if (!evidence) return nullptr;
    Log::Error("prefs: " + path.string() + " is unusable (" + file.error + "); moved it aside as " +
               evidence->filename().string() + " and starting with empty preferences");
    file = OpenFile(path);
  }
  if (file.failure != OpenFailure::None) {
    Log::Error("prefs: cannot open " + path.string() + " (" + file.error + "); the file is left where it is");
    return nullptr;
  }

  std::unique_ptr<SqlitePreferenceStore> store(
      new SqlitePreferenceStore(path, std::move(options), file.db, std::move(file.values)));
  std::string error;
  if (!store->Prepare(&error)) {
    Log::Error("prefs: cannot prepare statements for " + path.string() + ": " + error);
    return nullptr;
  }

  // Without the background connection SQLite's own automatic checkpoint stays on: slower
  // writes now and then, but the log still cannot grow without bound.
  store->checkpointer_ = WalCheckpointer::Start(path);
  if (store->checkpointer_) {
    Query(store->db_, "PRAGMA wal_autocheckpoint=0", nullptr);
    sqlite3_wal_hook(store->db_, &SqlitePreferenceStore::OnWalCommit, store.get());
    // A session that crashed may have left a long log behind.
    store->checkpointer_->Request();
  }
  bool ownThread = !store->options_.writeOnCallingThread;
  if (ownThread && sqlite3_threadsafe() == 0) {
    Log::Warning("prefs: this SQLite is built without thread support; writes stay on the calling thread");
    ownThread = false;
  }
  // From here on the connection is the writer's (and the test hook's, under dbMutex_).
  SqlitePreferenceStore* self = store.get();
  store->writer_ =
      std::make_unique<PreferenceWriter>([self](PrefChanges& changes) { self->WriteBatch(changes); }, ownThread);
  return store;
}

std::optional<std::vector<PrefEntry>> SqlitePreferenceStore::ReadOnly(const std::filesystem::path& dataDir) {
  const std::filesystem::path path = dataDir / kFileName;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  sqlite3* db = nullptr;
  std::unordered_map<std::string, PrefValue> values;
  int skipped = 0;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  if (rc == SQLITE_OK) rc = LoadRows(db, &values, &skipped);
  sqlite3_close(db);
  if (rc != SQLITE_OK) return std::nullopt;
  std::vector<PrefEntry> entries;
  for (auto& [key, value] : values) entries.push_back(PrefEntry{key, std::move(value)});
  return entries;
}

SqlitePreferenceStore::SqlitePreferenceStore(std::filesystem::path path, Options options, sqlite3* db,
                                             std::unordered_map<std::string, PrefValue> values)
    : path_(std::move(path)), options_(std::move(options)), db_(db), values_(std::move(values)) {}

SqlitePreferenceStore::~SqlitePreferenceStore() {
  // Open may have failed before the writer was made.
  const size_t lost = writer_ ? writer_->Stop() : 0;
  if (lost > 0) {
    Log::Error("prefs: closing " + path_.string() + " with " + std::to_string(lost) +
               " change(s) that could not be written; they are lost");
  }
  writer_.reset();
  checkpointer_.reset();
  for (sqlite3_stmt* statement : {begin_, commit_, rollback_, upsert_, delete_, deleteAll_}) {
    sqlite3_finalize(statement);
  }
  sqlite3_close(db_);
}

bool SqlitePreferenceStore::Prepare(std::string* error) {
  // IMMEDIATE takes the write lock up front, so a busy file fails at BEGIN, not halfway through.
  const std::array<std::pair<sqlite3_stmt**, const char*>, 6> statements = {{
      {&begin_, "BEGIN IMMEDIATE"},
      {&commit_, "COMMIT"},
      {&rollback_, "ROLLBACK"},
      {&upsert_, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)"},
      {&delete_, "DELETE FROM prefs WHERE key = ?1"},
      {&deleteAll_, "DELETE FROM prefs"},
  }};
  for (const auto& [statement, sql] : statements) {
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr) != SQLITE_OK) {
      *error = std::string(sql) + ": " + sqlite3_errmsg(db_);
      return false;
    }
  }
  return true;
}

int32_t SqlitePreferenceStore::GetInt(const std::string& key, int32_t def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  const int32_t* v = std::get_if<int32_t>(&it->second);
  return v ? *v : def;
}

float SqlitePreferenceStore::GetFloat(const std::string& key, float def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  const float* v = std::get_if<float>(&it->second);
  return v ? *v : def;
}

std::string SqlitePreferenceStore::GetString(const std::string& key, const std::string& def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  const std::string* v = std::get_if<std::string>(&it->second);
  return v ? *v : def;
}

void SqlitePreferenceStore::SetInt(const std::string& key, int32_t value) { Put(key, value); }
void SqlitePreferenceStore::SetFloat(const std::string& key, float value) { Put(key, value); }
void SqlitePreferenceStore::SetString(const std::string& key, const std::string& value) { Put(key, value); }

bool SqlitePreferenceStore::HasKey(const std::string& key) const { return values_.count(key) > 0; }

void SqlitePreferenceStore::DeleteKey(const std::string& key) {
  // A key that is not in memory is either not in the file or has its deletion queued already.
  if (values_.erase(key) == 0) return;
  writer_->Put(key, std::nullopt);
}

void SqlitePreferenceStore::DeleteAll() {
  values_.clear();
  writer_->DeleteAll();
}

void SqlitePreferenceStore::Save() {
  writer_->WaitUntilTried();
  if (checkpointer_) {
    checkpointer_->CheckpointNow();
    return;
  }
  std::lock_guard lock(dbMutex_);
  const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_RESTART, nullptr, nullptr);
  if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_BUSY) {
    Log::Error("prefs: checkpoint of " + path_.string() + " failed: " + sqlite3_errmsg(db_));
  }
}

std::vector<PrefEntry> SqlitePreferenceStore::Entries() const {
  std::vector<PrefEntry> entries;
  entries.reserve(values_.size());
  for (const auto& [key, value] : values_) entries.push_back(PrefEntry{key, value});
  std::sort(entries.begin(), entries.end(), [](const PrefEntry& a, const PrefEntry& b) { return a.key < b.key; });
  return entries;
}

uint64_t SqlitePreferenceStore::CheckpointsCompleted() const { return checkpointer_ ? checkpointer_->Completed() : 0; }

uint64_t SqlitePreferenceStore::BackgroundLogRestarts() const { return checkpointer_ ? checkpointer_->Restarts() : 0; }

void SqlitePreferenceStore::LimitFileSizeForTest(int64_t extraPages) {
  // The cap applies to what comes after the writes made so far.
  writer_->WaitUntilTried();
  std::lock_guard lock(dbMutex_);
  int64_t limit = kUncappedPages;
  if (extraPages >= 0) {
    std::vector<std::string> rows;
    Query(db_, "PRAGMA page_count", &rows);
    limit = (rows.empty() ? 0 : std::stoll(rows[0])) + extraPages;
  }
  // A pragma takes no bound parameters; the number is ours, not outside text.
  Query(db_, ("PRAGMA max_page_count=" + std::to_string(limit)).c_str(), nullptr);
}

void SqlitePreferenceStore::Put(const std::string& key, PrefValue value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(key, value);
  } else if (SameValue(it->second, value)) {
    // The file holds this already, or will once the writer is through: a game re-saving the same
    // value every frame costs nothing.
    return;
  } else {
    it->second = value;
  }
  writer_->Put(key, std::move(value));
}

void SqlitePreferenceStore::WriteBatch(PrefChanges& changes) {
  std::lock_guard lock(dbMutex_);
  std::string error;
  if (WriteTransaction(changes, &error)) {
    if (failing_) {
      Log::Info("prefs: writes to " + path_.string() + " work again; " + std::to_string(changes.Count()) +
                " pending change(s) saved");
    }
    changes = PrefChanges{};
    failing_ = false;
    return;
  }
  // With a delete-all pending, one key alone would be wiped by that delete when it lands.
  if (changes.deleteAll == 0 && changes.keys.size() > 1) {
    auto newest = std::max_element(changes.keys.begin(), changes.keys.end(),
                                   [](const auto& a, const auto& b) { return a.second.number < b.second.number; });
    std::string ignored;
    if (WriteKey(newest->first, newest->second.value, &ignored)) changes.keys.erase(newest);
  }
  if (!failing_) {
    Log::Error("prefs: cannot write to " + path_.string() + " (" + error + "); keeping " +
               std::to_string(changes.Count()) + " change(s) in memory and retrying at the next write or save");
  }
  failing_ = true;
}

bool SqlitePreferenceStore::WriteTransaction(const PrefChanges& changes, std::string* error) {
  // The common case, one key: the statement's own implicit transaction saves two statement runs.
  if (changes.deleteAll == 0 && changes.keys.size() == 1) {
    const auto& [key, change] = *changes.keys.begin();
    return WriteKey(key, change.value, error);
  }
  bool ok = Step(begin_, error) && (changes.deleteAll == 0 || Step(deleteAll_, error));
  for (auto it = changes.keys.begin(); ok && it != changes.keys.end(); ++it) {
    ok = WriteKey(it->first, it->second.value, error);
  }
  ok = ok && Step(commit_, error);
  // A full disk can make SQLite roll back by itself; only an open transaction needs it here.
  if (!ok && !sqlite3_get_autocommit(db_)) {
    std::string ignored;
    Step(rollback_, &ignored);
  }
  return ok;
}

bool SqlitePreferenceStore::WriteKey(const std::string& key, const std::optional<PrefValue>& stored,
                                     std::string* error) {
  if (!stored) {
    sqlite3_bind_text64(delete_, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    return Step(delete_, error);
  }
  const PrefValue& value = *stored;
  sqlite3_bind_text64(upsert_, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
  sqlite3_bind_int(upsert_, 2, static_cast<int>(value.index()));
  if (const int32_t* i = std::get_if<int32_t>(&value)) {
    sqlite3_bind_int(upsert_, 3, *i);
  } else if (const float* f = std::get_if<float>(&value)) {
    sqlite3_bind_double(upsert_, 3, *f);
  } else {
    const std::string& s = std::get<std::string>(value);
    sqlite3_bind_text64(upsert_, 3, s.data(), s.size(), SQLITE_STATIC, SQLITE_UTF8);
  }
  return Step(upsert_, error);
}

bool SqlitePreferenceStore::Step(sqlite3_stmt* statement, std::string* error) {
  const int rc = sqlite3_step(statement);
  const bool ok = rc == SQLITE_DONE || rc == SQLITE_ROW;
  if (!ok) *error = sqlite3_errmsg(db_);
  sqlite3_reset(statement);
  return ok;
}

int SqlitePreferenceStore::OnWalCommit(void* self, sqlite3*, const char*, int pages) {
  auto* store = static_cast<SqlitePreferenceStore*>(self);
  if (!store->checkpointer_) return SQLITE_OK;
  store->checkpointer_->NoteCommit();
  if (pages >= store->options_.checkpointPages) store->checkpointer_->Request();
  return SQLITE_OK;
}

}  // namespace tw
