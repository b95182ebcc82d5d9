// A writer process is killed (SIGKILL) at random moments, hundreds of times; after each kill the
// store must open cleanly and hold every write the writer had seen acknowledged.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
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

// The child: writes k<i % 50> = i for ever, reporting each i on `fd` once SetInt has returned with
// the write in the file. Never returns.
[[noreturn]] void RunWriter(const std::filesystem::path& dir, int64_t first, int fd) {
  Log::SetEchoToStderr(false);
  auto store = SqlitePreferenceStore::Open(dir, FrequentCheckpoints());
  if (!store) _exit(3);
  for (int64_t i = first;; ++i) {
    store->SetInt(KeyFor(i), static_cast<int32_t>(i));
    if (store->PendingWrites() != 0) _exit(4);
    const int32_t ack = static_cast<int32_t>(i);
    if (write(fd, &ack, sizeof ack) != sizeof ack) _exit(5);
  }
}

// Reads acknowledgements until `wanted` have arrived (or the pipe closes), recording the last per key.
int ReadAcks(int fd, int wanted, std::array<int64_t, kKeys>& lastAcked) {
  int got = 0;
  int32_t ack = 0;
  size_t have = 0;
  while (wanted < 0 || got < wanted) {
    const ssize_t n = read(fd, reinterpret_cast<char*>(&ack) + have, sizeof ack - have);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    have += static_cast<size_t>(n);
    if (have < sizeof ack) continue;
    have = 0;
    lastAcked[ack % kKeys] = ack;
    ++got;
  }
  return got;
}

bool HasCorruptFile(const std::filesystem::path& dir) {
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().filename().string().find(".corrupt-") != std::string::npos) return true;
  }
  return false;
}

TEST(PrefsCrashTest, KilledWriterLosesNoAcknowledgedWrite) {
  test::TempFolder dir;
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  std::array<int64_t, kKeys> lastAcked;
  lastAcked.fill(-1);
  int64_t next = 0;
  int totalAcks = 0;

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
    totalAcks += ReadAcks(fds[0], duringOpen ? 0 : std::uniform_int_distribution<int>(1, 300)(rng), lastAcked);
    std::this_thread::sleep_for(
        std::chrono::microseconds(std::uniform_int_distribution<int>(0, duringOpen ? 3000 : 200)(rng)));
    kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "writer exited by itself with " << WEXITSTATUS(status) << " in run " << run;
    // Whatever reached the pipe before the kill was acknowledged too.
    totalAcks += ReadAcks(fds[0], -1, lastAcked);
    close(fds[0]);

    LogCapture log;
    auto store = SqlitePreferenceStore::Open(dir.Path(), FrequentCheckpoints());
    ASSERT_TRUE(store) << "run " << run;
    ASSERT_EQ(log.Count(LogLevel::Error), 0) << "run " << run;
    ASSERT_FALSE(HasCorruptFile(dir.Path())) << "run " << run;
    for (int k = 0; k < kKeys; ++k) {
      if (lastAcked[k] < 0) continue;
      const int64_t value = store->GetInt("k" + std::to_string(k), -1);
      // A write may land without its acknowledgement getting out, so later values are fine too.
      ASSERT_GE(value, lastAcked[k]) << "key k" << k << " lost a write in run " << run;
      ASSERT_EQ(value % kKeys, k);
    }
    for (const PrefEntry& entry : store->Entries()) next = std::max<int64_t>(next, std::get<int32_t>(entry.value) + 1);
  }
  EXPECT_GT(totalAcks, kRuns * 10);
}

}  // namespace
}  // namespace tw
