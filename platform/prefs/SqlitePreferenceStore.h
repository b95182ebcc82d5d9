#pragma once
// The preference store the game runs on: one SQLite file, prefs.sqlite, in the data folder. Every
// write is a committed transaction before the call returns, so a crash or a force-quit loses
// nothing; reads come from an in-memory copy loaded at open. Main thread only (a background thread
// of its own checkpoints the write-ahead log).

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "platform/prefs/PreferenceStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace tw {

class WalCheckpointer;

class SqlitePreferenceStore final : public PreferenceStore {
 public:
  // Knobs for tests and benchmarks; the defaults suit the game.
  struct Options {
    // Write-ahead log length (pages of 4 KiB) at which the background thread is asked to checkpoint.
    int checkpointPages = 256;
    // Clock that names a moved-aside corrupt file; empty means the system clock.
    std::function<std::chrono::system_clock::time_point()> now;
  };

  // The file's name inside the data folder.
  static constexpr const char* kFileName = "prefs.sqlite";
  // How long a write waits for another process holding the file's write lock (ms).
  static constexpr int kBusyTimeoutMs = 100;

  // Opens dataDir/prefs.sqlite, creating folder and file as needed. A file SQLite finds damaged or
  // not a database is moved aside as prefs.sqlite.corrupt-<UTC time> (with its -wal and -shm) and a
  // fresh one is started. Any other failure (an I/O error, a full or read-only disk, a lock) leaves
  // the file untouched. nullptr, with an error logged, when no file can be used.
  static std::unique_ptr<SqlitePreferenceStore> Open(const std::filesystem::path& dataDir);
  static std::unique_ptr<SqlitePreferenceStore> Open(const std::filesystem::path& dataDir, Options options);
  // Retries pending writes one last time, then closes (SQLite checkpoints the log on close).
  ~SqlitePreferenceStore() override;
  // What dataDir/prefs.sqlite holds, read without writing anything (not even a lock file's worth);
  // nullopt when it cannot be read. For running from memory when the file cannot be opened for writing.
  static std::optional<std::vector<PrefEntry>> ReadOnly(const std::filesystem::path& dataDir);

  SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
  SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

  int32_t GetInt(const std::string& key, int32_t def = 0) const override;
  float GetFloat(const std::string& key, float def = 0.0f) const override;
  std::string GetString(const std::string& key, const std::string& def = "") const override;
  void SetInt(const std::string& key, int32_t value) override;
  void SetFloat(const std::string& key, float value) override;
  void SetString(const std::string& key, const std::string& value) override;
  bool HasKey(const std::string& key) const override;
  void DeleteKey(const std::string& key) override;
  void DeleteAll() override;
  // Retries pending writes, then checkpoints the whole log into the database file (synced).
  void Save() override;
  std::vector<PrefEntry> Entries() const override;

  // The database file this store writes.
  const std::filesystem::path& FilePath() const { return path_; }
  // Keys whose latest value or deletion has not reached the file yet (failed writes awaiting retry).
  size_t PendingWrites() const { return dirty_.size() + (deleteAllPending_ ? 1 : 0); }
  // Checkpoints so far that found a non-empty log and finished, background and Save (diagnostics).
  uint64_t CheckpointsCompleted() const;
  // Times the background thread started the log over while the game was quiet (diagnostics).
  uint64_t BackgroundLogRestarts() const;
  // Caps the file at its current size plus `extraPages` pages, as a full disk would; a negative
  // value lifts the cap. For tests of the failing-write path.
  void LimitFileSizeForTest(int64_t extraPages);

 private:
  SqlitePreferenceStore(std::filesystem::path path, Options options, sqlite3* db,
                        std::unordered_map<std::string, PrefValue> values);
  // Prepares the statements every write reuses.
  bool Prepare(std::string* error);
  // Sets `key` in memory and writes it through, unless it already holds exactly this value.
  void Put(const std::string& key, PrefValue value);
  // Writes every dirty key (and a pending delete-all) in one transaction; on failure `current`
  // alone is tried again so that one unwritable key does not hold back the rest.
  void Flush(const std::string* current);
  // One transaction: the delete-all if asked, then the current state of each key in `keys`.
  template <typename Keys>
  bool WriteTransaction(const Keys& keys, bool deleteAll, std::string* error);
  bool WriteKey(const std::string& key, std::string* error);
  bool Step(sqlite3_stmt* statement, std::string* error);
  static int OnWalCommit(void* self, sqlite3* db, const char* dbName, int pages);

  std::filesystem::path path_;
  Options options_;
  sqlite3* db_;
  sqlite3_stmt* begin_ = nullptr;  // statements prepared once, kept for the store's life
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
  std::unordered_map<std::string, PrefValue> values_;  // what the game sees; the file follows it
  std::unordered_set<std::string> dirty_;              // keys whose state may differ from the file
  bool deleteAllPending_ = false;                      // a DeleteAll that has not reached the file
  bool failing_ = false;                               // the last write failed (logged once per streak)
  std::unique_ptr<WalCheckpointer> checkpointer_;      // null: SQLite checkpoints on commit instead
};

}  // namespace tw
