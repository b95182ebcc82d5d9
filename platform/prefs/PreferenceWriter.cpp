#include "platform/prefs/PreferenceWriter.h"

#include <algorithm>
#include <limits>

#ifdef __linux__
#include <sched.h>
#endif

namespace tw {

uint64_t PrefChanges::Oldest() const {
  uint64_t oldest = deleteAll != 0 ? deleteAllOldest : std::numeric_limits<uint64_t>::max();
  for (const auto& [key, change] : keys) oldest = std::min(oldest, change.oldest);
  return oldest;
}

PreferenceWriter::PreferenceWriter(WriteFn write, bool ownThread) : write_(std::move(write)), ownThread_(ownThread) {
  if (ownThread_) thread_ = std::thread([this] { Run(); });
}

PreferenceWriter::~PreferenceWriter() { Stop(); }

size_t PreferenceWriter::Stop() {
  std::unique_lock lock(mutex_);
  if (!stopped_) {
    stopped_ = true;
    if (ownThread_) {
      stopping_ = true;
      lock.unlock();
      wake_.notify_one();
      thread_.join();
      lock.lock();
    } else if (!queued_.Empty()) {
      WriteQueued(lock);
    }
  }
  return queued_.Count();
}

uint64_t PreferenceWriter::Put(const std::string& key, std::optional<PrefValue> value) {
  std::unique_lock lock(mutex_);
  const uint64_t number = ++made_;
  auto [it, inserted] = queued_.keys.try_emplace(key);
  it->second.value = std::move(value);
  it->second.number = number;
  if (inserted) it->second.oldest = number;
  HandOver(lock);
  return number;
}

uint64_t PreferenceWriter::DeleteAll() {
  std::unique_lock lock(mutex_);
  const uint64_t number = ++made_;
  // What the delete-all drops never reaches the file; until it lands, it stands for those writes.
  queued_.deleteAllOldest = std::min(queued_.Oldest(), number);
  queued_.deleteAll = number;
  queued_.keys.clear();
  HandOver(lock);
  return number;
}

void PreferenceWriter::HandOver(std::unique_lock<std::mutex>& lock) {
  if (!ownThread_) {
    WriteQueued(lock);
    return;
  }
  lock.unlock();
  wake_.notify_one();
}

bool PreferenceWriter::WaitUntilTried() {
  std::unique_lock lock(mutex_);
  if (stopped_) return queued_.Empty();
  if (!ownThread_) {
    if (!queued_.Empty()) WriteQueued(lock);
    return queued_.Empty();
  }
  const uint64_t ask = ++retriesAsked_;
  wake_.notify_one();
  batchDone_.wait(lock, [&] { return retriesDone_ >= ask; });
  return queued_.Empty() && inFlight_ == 0;
}

size_t PreferenceWriter::PendingCount() const {
  std::lock_guard lock(mutex_);
  return queued_.Count() + inFlight_;
}

uint64_t PreferenceWriter::WritesMade() const {
  std::lock_guard lock(mutex_);
  return made_;
}

uint64_t PreferenceWriter::WritesCommitted() const {
  std::lock_guard lock(mutex_);
  return committed_;
}

void PreferenceWriter::Run() {
#ifdef __linux__
  // Woken by the game's thread at every write, a normal thread is often run at once on that
  // thread's core, ahead of it, and commits before the write call returns: the very wait this
  // thread is for. A batch thread does not preempt the thread that woke it.
  sched_param param{};
  sched_setscheduler(0, SCHED_BATCH, &param);
#endif
  std::unique_lock lock(mutex_);
  for (;;) {
    // A batch that failed is tried again at the next write or when a retry is asked, not in a loop.
    wake_.wait(lock, [this] {
      return stopping_ || retriesAsked_ > retriesDone_ || (!queued_.Empty() && made_ > triedThrough_);
    });
    if (stopping_) break;
    WriteQueued(lock);
  }
  if (!queued_.Empty()) WriteQueued(lock);
}

void PreferenceWriter::WriteQueued(std::unique_lock<std::mutex>& lock) {
  PrefChanges batch = std::move(queued_);
  queued_ = PrefChanges{};
  const uint64_t through = made_;
  const uint64_t answering = retriesAsked_;
  if (!batch.Empty()) {
    inFlight_ = batch.Count();
    lock.unlock();
    write_(batch);
    lock.lock();
    inFlight_ = 0;
    PutBack(std::move(batch));
  }
  triedThrough_ = std::max(triedThrough_, through);
  retriesDone_ = std::max(retriesDone_, answering);
  const uint64_t oldest = queued_.Oldest();
  committed_ = oldest == std::numeric_limits<uint64_t>::max() ? made_ : oldest - 1;
  batchDone_.notify_all();
}

void PreferenceWriter::PutBack(PrefChanges unwritten) {
  if (unwritten.Empty()) return;
  if (queued_.deleteAll != 0) {
    // A delete-all made since wipes whatever this batch held; it now stands for those writes too.
    queued_.deleteAllOldest = std::min(queued_.deleteAllOldest, unwritten.Oldest());
    return;
  }
  for (auto& [key, change] : unwritten.keys) {
    auto [it, inserted] = queued_.keys.try_emplace(key, std::move(change));
    // A newer value queued meanwhile wins; the key's file value still dates from the older write.
    if (!inserted) it->second.oldest = std::min(it->second.oldest, change.oldest);
  }
  queued_.deleteAll = unwritten.deleteAll;
  queued_.deleteAllOldest = unwritten.deleteAllOldest;
}

}  // namespace tw
