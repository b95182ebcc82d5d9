#pragma once
// Moves the preference file's write-ahead log back into the database on a thread of its own, through
// a second SQLite connection, so that no checkpoint ever runs inside a write on the main thread.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

namespace tw {

class WalCheckpointer {
 public:
  // How long a checkpoint waits for other connections' readers or writers before giving up (ms).
  static constexpr int kBusyTimeoutMs = 500;
  // Disk space kept allocated past the end of the log for the writer to append into (bytes).
  static constexpr int64_t kReserveBytes = 4 << 20;
  // How long the writer must have been quiet before this thread starts the log over itself (ms).
  static constexpr int kQuietBeforeRestartMs = 20;

  // Opens a second connection to the WAL-mode database at `dbPath` and starts the thread;
  // nullptr, with a warning logged, when that connection cannot be opened.
  static std::unique_ptr<WalCheckpointer> Start(const std::filesystem::path& dbPath);
  // Stops and joins the thread, then closes the connection.
  ~WalCheckpointer();

  WalCheckpointer(const WalCheckpointer&) = delete;
  WalCheckpointer& operator=(const WalCheckpointer&) = delete;

  // Asks for a passive checkpoint soon. Any thread; never waits for a running checkpoint.
  void Request();
  // Tells the thread a commit just happened (the writer's thread, from its commit hook).
  void NoteCommit();
  // Checkpoints everything and starts the log over, on the calling thread (the store's Save, once
  // its writer has written everything), after any background checkpoint in progress. False only on a real failure
  // (logged); a busy database is not one.
  bool CheckpointNow();
  // Checkpoints that found a non-empty log and finished without error so far. Any thread.
  uint64_t Completed() const { return completed_.load(std::memory_order_relaxed); }
  // Times this thread started the log over itself (see StartLogOver). Any thread.
  uint64_t Restarts() const { return restarts_.load(std::memory_order_relaxed); }

 private:
  WalCheckpointer(sqlite3* db, std::filesystem::path dbPath, int64_t userVersion);
  void Run();
  // Runs one checkpoint in `mode` (SQLITE_CHECKPOINT_*), reporting the log's length and how much
  // of it is in the database when asked; the caller holds dbMutex_.
  bool Checkpoint(int mode, int* logFrames = nullptr, int* doneFrames = nullptr);
  // Keeps kReserveBytes allocated past the log's end; the caller holds dbMutex_.
  void ReserveLogSpace();
  // Writes one page so that this connection, not the writer, starts the fully checkpointed log
  // over (and pays the sync that comes with it); the caller holds dbMutex_. True if written.
  bool StartLogOver();

  sqlite3* db_;                      // used only with dbMutex_ held
  std::filesystem::path dbPath_;     // for log lines
  std::string restartSql_;           // rewrites the file's user_version with the value it has
  std::mutex dbMutex_;               // serialises background and synchronous checkpoints
  bool failing_ = false;             // the last checkpoint failed (guarded by dbMutex_; logs once per streak)
  int logFd_ = -1;                   // our own handle on the -wal file, for reserving space (dbMutex_)
  int64_t reservedTo_ = 0;           // bytes of the log known to be allocated (dbMutex_)
  bool reserveUnsupported_ = false;  // the file system cannot reserve space (dbMutex_)
  bool restartFailing_ = false;      // the last StartLogOver failed (dbMutex_; logs once per streak)
  std::mutex stateMutex_;            // guards requested_ and stopping_; never held during a checkpoint
  std::condition_variable wake_;
  bool requested_ = false;
  bool stopping_ = false;
  std::atomic<uint64_t> completed_{0};
  std::atomic<uint64_t> restarts_{0};
  std::atomic<int64_t> lastCommitTicks_{0};  // steady_clock time of the writer's last commit
  std::thread thread_;                       // declared last: starts once every other member is ready
};

}  // namespace tw
