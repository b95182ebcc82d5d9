#pragma once
// Moves the preference file's write-ahead log back into the database on a thread of its own, through
// a second SQLite connection, so that no checkpoint ever runs inside a write on the main thread.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

struct sqlite3;

namespace tw {

class WalCheckpointer {
 public:
  // How long a checkpoint waits for other connections' readers or writers before giving up (ms).
  static constexpr int kBusyTimeoutMs = 500;

  // Opens a second connection to the WAL-mode database at `dbPath` and starts the thread;
  // nullptr, with a warning logged, when that connection cannot be opened.
  static std::unique_ptr<WalCheckpointer> Start(const std::filesystem::path& dbPath);
  // Stops and joins the thread, then closes the connection.
  ~WalCheckpointer();

  WalCheckpointer(const WalCheckpointer&) = delete;
  WalCheckpointer& operator=(const WalCheckpointer&) = delete;

  // Asks for a passive checkpoint soon. Any thread; never waits for a running checkpoint.
  void Request();
  // Checkpoints everything and truncates the log, on the calling thread, after any background
  // checkpoint in progress. False only on a real failure (logged); a busy database is not one.
  bool CheckpointNow();
  // Checkpoints that found a non-empty log and finished without error so far. Any thread.
  uint64_t Completed() const { return completed_.load(std::memory_order_relaxed); }

 private:
  WalCheckpointer(sqlite3* db, std::filesystem::path dbPath);
  void Run();
  // Runs one checkpoint in `mode` (SQLITE_CHECKPOINT_*); the caller holds dbMutex_.
  bool Checkpoint(int mode);

  sqlite3* db_;                    // used only with dbMutex_ held
  std::filesystem::path dbPath_;   // for log lines
  std::mutex dbMutex_;             // serialises background and synchronous checkpoints
  bool failing_ = false;           // the last checkpoint failed (guarded by dbMutex_; logs once per streak)
  std::mutex stateMutex_;          // guards requested_ and stopping_; never held during a checkpoint
  std::condition_variable wake_;
  bool requested_ = false;
  bool stopping_ = false;
  std::atomic<uint64_t> completed_{0};
  std::thread thread_;             // declared last: starts once every other member is ready
};

}  // namespace tw
