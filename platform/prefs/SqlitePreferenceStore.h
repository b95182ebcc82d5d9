#pragma once
// The preference store the game runs on: one SQLite file, prefs.sqlite, in the data folder. Reads
// and writes are served at once from an in-memory copy loaded at open; a writer thread of the
// store's own commits each write to the file right after the call hands it over, everything
// queued meanwhile in one transaction, oldest first. A write is acknowledged once
// WritesCommitted() reaches its number (WritesMade() right after the call): from then on a crash
// or a kill of the process cannot lose it. Until then a kill may lose it, and the file always
// holds the state after some prefix of the writes made, never a newer write without an older one.
// Save() and closing the store wait for every write made. Main thread only (the writer and a
// checkpointing thread are the store's own).

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/prefs/PreferenceStore.h"
#include "platform/prefs/PreferenceWriter.h"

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
    // Commit each write inside the call that makes it, on the calling thread, instead of on the
    // writer thread (the store's behaviour where SQLite has no thread support; for comparison).
    bool writeOnCallingThread = false;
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
  // Waits for the writer (pending writes are tried one last time), then closes (SQLite checkpoints
  // the log on close).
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
  // Waits until every write made is tried (failed ones again), then checkpoints the whole log into
  // the database file (synced).
  void Save() override;
  std::vector<PrefEntry> Entries() const override;

  // The database file this store writes.
  const std::filesystem::path& FilePath() const { return path_; }
  // Keys whose latest value or deletion has not reached the file yet (queued for the writer, being
  // written, or failed and awaiting a retry at the next write or save), a pending delete-all counted as one.
  size_t PendingWrites() const { return writer_->PendingCount(); }
  // Writes made so far that changed something (sets, deletes, delete-alls), each numbered by this count.
  uint64_t WritesMade() const { return writer_->WritesMade(); }
  // Every write numbered up to this one is committed to the file: acknowledged.
  uint64_t WritesCommitted() const { return writer_->WritesCommitted(); }
  // Blocks until every write made so far has been tried (a failed one again); true when all are in
  // the file. Without a checkpoint, so cheaper than Save.
  bool WaitUntilWritten() { return writer_->WaitUntilTried(); }
  // Checkpoints so far that found a non-empty log and finished, background and Save (diagnostics).
  uint64_t CheckpointsCompleted() const;
  // Times the background thread started the log over while the game was quiet (diagnostics).
  uint64_t BackgroundLogRestarts() const;
  // Caps the file at its size once the writes made so far are tried, plus `extraPages` pages, as a
  // full disk would; a negative value lifts the cap. For tests of the failing-write path.
  void LimitFileSizeForTest(int64_t extraPages);

 private:
  SqlitePreferenceStore(std::filesystem::path path, Options options, sqlite3* db,
                        std::unordered_map<std::string, PrefValue> values);
  // Prepares the statements every write reuses.
  bool Prepare(std::string* error);
  // Sets `key` in memory and hands it to the writer, unless it already holds exactly this value.
  void Put(const std::string& key, PrefValue value);
  // The writer's work (its thread): writes `changes` in one transaction; on failure the newest key
  // alone is tried again so that one unwritable key does not hold back the rest. What could not be
  // written stays in `changes`.
  void WriteBatch(PrefChanges& changes);
  // One transaction: the delete-all if asked, then the state of each key.
  bool WriteTransaction(const PrefChanges& changes, std::string* error);
  bool WriteKey(const std::string& key, const std::optional<PrefValue>& value, std::string* error);
  bool Step(sqlite3_stmt* statement, std::string* error);
  static int OnWalCommit(void* self, sqlite3* db, const char* dbName, int pages);

  std::filesystem::path path_;
  Options options_;
  std::mutex dbMutex_;  // guards db_ and the statements once the writer runs
  sqlite3* db_;
  sqlite3_stmt* begin_ = nullptr;  // statements prepared once, kept for the store's life
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
  std::unordered_map<std::string, PrefValue> values_;  // what the game sees; the file follows it
  bool failing_ = false;                               // the last batch failed (writer only; logged once per streak)
  std::unique_ptr<WalCheckpointer> checkpointer_;      // null: SQLite checkpoints on commit instead
  std::unique_ptr<PreferenceWriter> writer_;           // declared last: stopped before the rest goes
};

}  // namespace tw
