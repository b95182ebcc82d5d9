#include "platform/prefs/WalCheckpointer.h"

#include <sqlite3.h>

#include <string>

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
    // A connection only attaches to the write-ahead log once it has read the database; do it now,
    // which also proves the connection usable before a thread depends on it.
    rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
  }
  if (rc != SQLITE_OK) {
    Log::Warning("prefs: no background checkpoint connection for " + dbPath.string() + ": " +
                 (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
    sqlite3_close(db);
    return nullptr;
  }
  return std::unique_ptr<WalCheckpointer>(new WalCheckpointer(db, dbPath));
}

WalCheckpointer::WalCheckpointer(sqlite3* db, std::filesystem::path dbPath)
    : db_(db), dbPath_(std::move(dbPath)), thread_([this] { Run(); }) {}

WalCheckpointer::~WalCheckpointer() {
  {
    std::lock_guard lock(stateMutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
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

bool WalCheckpointer::CheckpointNow() {
  std::lock_guard lock(dbMutex_);
  return Checkpoint(SQLITE_CHECKPOINT_TRUNCATE);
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
    std::lock_guard lock(dbMutex_);
    Checkpoint(SQLITE_CHECKPOINT_PASSIVE);
  }
}

bool WalCheckpointer::Checkpoint(int mode) {
  int logFrames = 0;
  int doneFrames = 0;
  int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, mode, &logFrames, &doneFrames);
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

}  // namespace tw
