// A writer process is killed (SIGKILL) at random moments, hundreds of times; after each kill the
// store must open cleanly, hold every write the writer had seen acknowledged, and hold exactly the
// state after some prefix of the writes made (a later write never lands without an earlier one).

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <random>
#include <thread>

#include "platform/log/Log.h"
#include "platform/prefs/SqlitePreferenceStore.h"
#include "tests/support/TempFolder.h"

namespace tw {
namespace {

constexpr int kKeys = 50;
constexpr int kRuns = 220;

std::string KeyFor(int64_t i) { return "k" + std::to_string(i % kKeys); }

SqlitePreferenceStore::Options FrequentCheckpoints() {
  // Small, so that kills also land in the middle of background checkpoints.
  SqlitePreferenceStore::Options options;
  options.checkpointPages = 8;
  return options;
}

// The child: writes k<i % 50> = i for ever, as fast as the game's thread could, and reports on
// `fd` the highest i acknowledged so far (all writes up to it committed) whenever it grows. Every
// hundredth write it waits for the writer, as Save does. Never returns.
[[noreturn]] void RunWriter(const std::filesystem::path& dir, int64_t first, int fd) {
  Log::SetEchoToStderr(false);
  auto store = SqlitePreferenceStore::Open(dir, FrequentCheckpoints());
  if (!store) _exit(3);
  int64_t reported = first - 1;
  for (int64_t i = first;; ++i) {
    store->SetInt(KeyFor(i), static_cast<int32_t>(i));
    if (i % 100 == 0 && !store->WaitUntilWritten()) _exit(4);
    // This process's write number n set the value first + n - 1.
    const int64_t acked = first + static_cast<int64_t>(store->WritesCommitted()) - 1;
    if (acked <= reported) continue;
    reported = acked;
    const int32_t ack = static_cast<int32_t>(acked);
    if (write(fd, &ack, sizeof ack) != sizeof ack) _exit(5);
  }
}

// Reads acknowledgements until `wanted` more writes are acknowledged (or the pipe closes), raising
// `acked` to the highest. Returns how many writes the acknowledgements read covered.
int64_t ReadAcks(int fd, int64_t wanted, int64_t& acked) {
  const int64_t from = acked;
  int32_t ack = 0;
  size_t have = 0;
  while (wanted < 0 || acked - from < wanted) {
    const ssize_t n = read(fd, reinterpret_cast<char*>(&ack) + have, sizeof ack - have);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    have += static_cast<size_t>(n);
    if (have < sizeof ack) continue;
    have = 0;
    acked = std::max<int64_t>(acked, ack);
  }
  return acked - from;
}

// The value key k holds after every write up to `through` (values are written 0, 1, 2, ... to
// k<i % 50>), or -1 if none of them wrote it.
int64_t ValueAfter(int64_t through, int k) {
  if (through < k) return -1;
  return through - (through - k) % kKeys;
}

TEST(PrefsCrashTest, KilledWriterLosesNoAcknowledgedWrite) {
  test::TempFolder dir;
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  int64_t acked = -1;  // every write of a value up to this one was acknowledged
  int64_t next = 0;
  int64_t totalAcks = 0;

  for (int run = 0; run < kRuns; ++run) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      RunWriter(dir.Path(), next, fds[1]);
    }
    close(fds[1]);

    // One run in ten dies while opening (recovery, integrity check); the rest mid-stream, at a
    // random point after a random number of acknowledged writes.
    const bool duringOpen = std::uniform_int_distribution<int>(0, 9)(rng) == 0;
    totalAcks += ReadAcks(fds[0], duringOpen ? 0 : std::uniform_int_distribution<int>(1, 300)(rng), acked);
    std::this_thread::sleep_for(
        std::chrono::microseconds(std::uniform_int_distribution<int>(0, duringOpen ? 3000 : 200)(rng)));
    kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "writer exited by itself with " << WEXITSTATUS(status) << " in run " << run;
    // Whatever reached the pipe before the kill was acknowledged too.
    totalAcks += ReadAcks(fds[0], -1, acked);
    close(fds[0]);

    LogCapture log;
    auto store = SqlitePreferenceStore::Open(dir.Path(), FrequentCheckpoints());
    ASSERT_TRUE(store) << "run " << run;
    ASSERT_EQ(log.Count(LogLevel::Error), 0) << "run " << run;
    ASSERT_TRUE(test::FilesNamedWith(dir.Path(), ".corrupt-").empty()) << "run " << run;
    // A write may land without its acknowledgement getting out, so the file may hold more than
    // was acknowledged, but always every write up to its newest value and none after it.
    int64_t newest = -1;
    for (const PrefEntry& entry : store->Entries()) newest = std::max<int64_t>(newest, std::get<int32_t>(entry.value));
    ASSERT_GE(newest, acked) << "acknowledged writes lost in run " << run;
    for (int k = 0; k < kKeys; ++k) {
      ASSERT_EQ(store->GetInt("k" + std::to_string(k), -1), ValueAfter(newest, k))
          << "key k" << k << " is not as every write up to " << newest << " left it, in run " << run;
    }
    next = newest + 1;
  }
  EXPECT_GT(totalAcks, kRuns * 10);
}

}  // namespace
}  // namespace tw
