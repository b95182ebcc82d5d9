#pragma once
// The preference store's queue of changes on their way to the file, and the thread that writes
// them: the game's thread hands a change over in a few microseconds and goes on; the writer takes
// everything queued at once and commits it in one go, oldest first, so the file always holds the
// state after some prefix of the writes made. Without a thread (for comparison, or where SQLite
// has no thread support) each change is written inside the call that makes it.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>

#include "platform/prefs/PreferenceStore.h"

namespace tw {

// What a batch asks of the file: a delete-all first if asked, then each key's latest state.
// Writes are numbered from 1 in the order made.
struct PrefChanges {
  // One key's latest state (nullopt: deleted), the write that set it, and the oldest write to the
  // key that has not reached the file (the key's file value is from before that one).
  struct Change {
    std::optional<PrefValue> value;
    uint64_t number = 0;
    uint64_t oldest = 0;
  };
  uint64_t deleteAll = 0;        // number of a delete-all to run first; 0: none
  uint64_t deleteAllOldest = 0;  // the oldest write the delete-all stands for (it drops earlier ones)
  std::unordered_map<std::string, Change> keys;

  bool Empty() const { return deleteAll == 0 && keys.empty(); }
  size_t Count() const { return keys.size() + (deleteAll != 0 ? 1 : 0); }
  // The oldest write in here; every write before it is in the file as far as this batch goes.
  uint64_t Oldest() const;
};

class PreferenceWriter {
 public:
  // Commits what it can of `changes` and leaves in it what it could not write (empty: all
  // written). Runs on the writer's thread, one batch at a time.
  using WriteFn = std::function<void(PrefChanges& changes)>;

  // `ownThread`: write on a thread of this writer's (false: inside each call, on the caller's).
  PreferenceWriter(WriteFn write, bool ownThread);
  // Stops, if Stop has not.
  ~PreferenceWriter();

  PreferenceWriter(const PreferenceWriter&) = delete;
  PreferenceWriter& operator=(const PreferenceWriter&) = delete;

  // Queues a key's new state (nullopt: deleted) and returns the write's number (1 up).
  uint64_t Put(const std::string& key, std::optional<PrefValue> value);
  // Queues a delete of every key, dropping every change queued before it; returns its number.
  uint64_t DeleteAll();
  // Blocks until everything queued so far has been tried once more (a failed write included);
  // true when nothing is left unwritten.
  bool WaitUntilTried();
  // Changes that have not reached the file: queued, being written, or failed and awaiting retry.
  size_t PendingCount() const;
  // The number of the latest write made.
  uint64_t WritesMade() const;
  // Every write numbered up to this one is committed to the file.
  uint64_t WritesCommitted() const;
  // Stops: one last try for whatever is still queued, then the thread is joined. Returns the
  // changes left unwritten. No Put or DeleteAll after it.
  size_t Stop();

 private:
  // The thread's loop: waits for work, writes a batch, repeats until stopped.
  void Run();
  // Gets what was just queued on its way: wakes the thread, or writes it here without one.
  void HandOver(std::unique_lock<std::mutex>& lock);
  // Takes everything queued and writes it; the caller holds `lock` (released while writing).
  void WriteQueued(std::unique_lock<std::mutex>& lock);
  // Puts what a batch could not write back in front of what was queued meanwhile.
  void PutBack(PrefChanges unwritten);

  WriteFn write_;
  const bool ownThread_;
  mutable std::mutex mutex_;           // guards everything below (never held while writing)
  std::condition_variable wake_;       // the thread: work arrived, a retry was asked, or stop
  std::condition_variable batchDone_;  // WaitUntilTried: a batch finished
  PrefChanges queued_;                 // not yet taken by the writer (or put back after a failure)
  size_t inFlight_ = 0;                // changes in the batch being written
  uint64_t made_ = 0;                  // number of the latest write made
  uint64_t triedThrough_ = 0;          // every write up to this number has been tried at least once
  uint64_t committed_ = 0;             // every write up to this number is in the file
  uint64_t retriesAsked_ = 0;          // WaitUntilTried calls so far
  uint64_t retriesDone_ = 0;           // of those, the ones a finished batch has answered
  bool stopping_ = false;
  bool stopped_ = false;
  std::thread thread_;  // declared last: starts once every other member is ready
};

}  // namespace tw
