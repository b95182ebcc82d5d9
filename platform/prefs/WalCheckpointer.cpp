#include "platform/prefs/WalCheckpointer.h"

#include <sqlite3.h>

#include <cerrno>
#include <chrono>
#include <string>

#ifdef __linux__
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "platform/log/Log.h"

namespace tw {

std::unique_ptr<WalCheckpointer> WalCheckpointer::Start(const std::filesystem::path& dbPath) {
  if (sqlite3_threadsafe() == 0) {
    Log::Warning("prefs: this SQLite is built without thread support; checkpoints stay on the writing thread");
    return nullptr;
  }
  sqlite3* db = nullptr;
  // No CREATE flag: the main connection made the file; if it has vanished, checkpointing it is moot.
  int rc = sqlite3_open_v2(dbPath.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // Its one kind of write (starting the log over) must never turn into a checkpoint of its own.
    sqlite3_wal_autocheckpoint(db, 0);
    rc = sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
  }
  // Reading attaches the connection to the write-ahead log, and proves it usable before a thread
  // depends on it.
  sqlite3_stmt* statement = nullptr;
  int64_t userVersion = 0;
  if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &statement, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
      userVersion = sqlite3_column_int64(statement, 0);
      rc = SQLITE_OK;
    }
  }
  sqlite3_finalize(statement);
  if (rc != SQLITE_OK) {
    Log::Warning("prefs: no background checkpoint connection for " + dbPath.string() + ": " +
                 (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
    sqlite3_close(db);
    return nullptr;
  }
  return std::unique_ptr<WalCheckpointer>(new WalCheckpointer(db, dbPath, userVersion));
}

WalCheckpointer::WalCheckpointer(sqlite3* db, std::filesystem::path dbPath, int64_t userVersion)
    : db_(db),
      dbPath_(std::move(dbPath)),
      restartSql_("PRAGMA user_version=" + std::to_string(userVersion)),
      thread_([this] { Run(); }) {}

WalCheckpointer::~WalCheckpointer() {
  {
    std::lock_guard lock(stateMutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
#ifdef __linux__
  if (logFd_ >= 0) close(logFd_);
#endif
  sqlite3_close(db_);
}

void WalCheckpointer::Request() {
  {
    std::lock_guard lock(stateMutex_);
    if (requested_) return;
    requested_ = true;
  }
  wake_.notify_one();
}

void WalCheckpointer::NoteCommit() {
  lastCommitTicks_.store(std::chrono::steady_clock::now().time_since_epoch().count(), std::memory_order_relaxed);
}

bool WalCheckpointer::CheckpointNow() {
  std::lock_guard lock(dbMutex_);
  // RESTART, not TRUNCATE: shrinking the file would give back the reserved space (and on some
  // file systems a truncate is slow). The caller waited for the writer to finish, so starting over
  // rarely meets one of its commits; one that does is busy, and the writer starts the log over.
  const bool ok = Checkpoint(SQLITE_CHECKPOINT_RESTART);
  if (ok) StartLogOver();
  return ok;
}

void WalCheckpointer::Run() {
  for (;;) {
    {
      std::unique_lock lock(stateMutex_);
      wake_.wait(lock, [this] { return requested_ || stopping_; });
      if (stopping_) return;
      requested_ = false;
    }
    // Requests that arrive while this runs set requested_ again and get one more pass, which picks
    // up frames committed during this one.
    int logFrames = 0;
    int doneFrames = 0;
    {
      std::lock_guard lock(dbMutex_);
      if (!Checkpoint(SQLITE_CHECKPOINT_PASSIVE, &logFrames, &doneFrames)) continue;
    }
    if (logFrames == 0 || doneFrames < logFrames) continue;

    // The whole log is in the database now. The writer's next commit would start it over and
    // sync its header on the writer's thread; do that here instead once the writer has been
    // quiet for a moment, so the write lock this takes is unlikely to make one of its commits wait.
    const int64_t seenCommit = lastCommitTicks_.load(std::memory_order_relaxed);
    const auto quietAt = std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(seenCommit)) +
                         std::chrono::milliseconds(kQuietBeforeRestartMs);
    {
      // A request means the log has grown again: checkpoint that rather than wait.
      std::unique_lock lock(stateMutex_);
      wake_.wait_until(lock, quietAt, [this] { return stopping_ || requested_; });
      if (stopping_) return;
      if (requested_) continue;
    }
    // A commit since means the writer has started the log over already.
    if (lastCommitTicks_.load(std::memory_order_relaxed) != seenCommit) continue;
    std::lock_guard lock(dbMutex_);
    if (StartLogOver()) restarts_.fetch_add(1, std::memory_order_relaxed);
  }
}

bool WalCheckpointer::StartLogOver() {
  const int rc = sqlite3_exec(db_, restartSql_.c_str(), nullptr, nullptr, nullptr);
  // Busy: the writer got there first, and starts the log over itself. Any other failure only
  // leaves that to the writer too, so it is worth one warning, not an error.
  const bool failed = rc != SQLITE_OK && (rc & 0xff) != SQLITE_BUSY;
  if (failed && !restartFailing_) {
    Log::Warning("prefs: could not start the log of " + dbPath_.string() + " over: " + sqlite3_errmsg(db_));
  }
  restartFailing_ = failed;
  return rc == SQLITE_OK;
}

bool WalCheckpointer::Checkpoint(int mode, int* logFramesOut, int* doneFramesOut) {
  ReserveLogSpace();
  int logFrames = 0;
  int doneFrames = 0;
  int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, mode, &logFrames, &doneFrames);
  if (logFramesOut) *logFramesOut = logFrames;
  if (doneFramesOut) *doneFramesOut = doneFrames;
  // Busy means another connection (usually another process reading) held us off; the next
  // request tries again, so it is not worth a log line.
  if ((rc & 0xff) == SQLITE_BUSY) return true;
  if (rc == SQLITE_OK) {
    if (logFrames > 0) completed_.fetch_add(1, std::memory_order_relaxed);
    if (failing_) Log::Info("prefs: checkpoints of " + dbPath_.string() + " work again");
    failing_ = false;
    return true;
  }
  if (!failing_) {
    Log::Error("prefs: checkpoint of " + dbPath_.string() + " failed: " + sqlite3_errmsg(db_) +
               " (the log keeps the data; retrying at the next checkpoint)");
  }
  failing_ = true;
  return false;
}

// A checkpoint syncs the log while the main thread keeps appending to it. On ext4 both need the
// inode's block-allocation lock when the append reaches unallocated space, which parked the
// writer for milliseconds behind the sync. Allocating ahead of the writer (without changing the
// file's size, which SQLite reads) keeps its appends in space that is already there.
void WalCheckpointer::ReserveLogSpace() {
#ifdef __linux__
  if (reserveUnsupported_) return;
  if (logFd_ < 0) logFd_ = open((dbPath_.string() + "-wal").c_str(), O_RDWR | O_CLOEXEC);
  struct stat info {};
  if (logFd_ < 0 || fstat(logFd_, &info) != 0) return;
  if (info.st_size + kReserveBytes / 2 <= reservedTo_) return;
  const int64_t target = info.st_size + kReserveBytes;
  if (fallocate(logFd_, FALLOC_FL_KEEP_SIZE, 0, target) == 0) {
    reservedTo_ = target;
  } else if (errno == EOPNOTSUPP || errno == ENOSYS) {
    reserveUnsupported_ = true;
  }
  // Any other failure (a full disk) just means the writer allocates as it goes, as without this.
#endif
}

}  // namespace tw
