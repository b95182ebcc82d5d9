// Write latency of the SQLite preference store as the main thread sees it (every call, 20,000 of
// them, percentiles up to the maximum), the play-time save as a frame sees it (with the writer
// thread and with writes on the calling thread, on a quiet and a busy disk), and the cost of a
// read. Runs in a scratch folder under the current directory, which should be on a real disk (not
// tmpfs) for the figures to mean anything.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/vfs.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/log/Log.h"
#include "platform/prefs/SqlitePreferenceStore.h"

namespace tw {
namespace {

constexpr int kWrites = 20000;
constexpr int kWarmup = 1000;
constexpr int kKeys = 50;
constexpr int kPacedRunMs = 4000;
constexpr long kTmpfsMagic = 0x01021994;

class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = (std::filesystem::current_path() / "prefs-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
    struct statfs info {};
    if (!path_.empty() && statfs(path_.c_str(), &info) == 0 && info.f_type == kTmpfsMagic) {
      std::fprintf(stderr, "warning: %s is on tmpfs; the write figures will be optimistic\n", path_.c_str());
    }
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

struct Latency {
  double medianUs, p99Us, p999Us, maxUs;
};

Latency Summarise(std::vector<double> samplesUs) {
  std::sort(samplesUs.begin(), samplesUs.end());
  auto at = [&](double q) { return samplesUs[static_cast<size_t>(q * (samplesUs.size() - 1))]; };
  return {at(0.5), at(0.99), at(0.999), samplesUs.back()};
}

void Report(benchmark::State& state, const char* what, const Latency& l) {
  state.counters["median_us"] = l.medianUs;
  state.counters["p99_us"] = l.p99Us;
  state.counters["p999_us"] = l.p999Us;
  state.counters["max_us"] = l.maxUs;
  std::printf("%s: median %.1f us, p99 %.1f us, p99.9 %.1f us, max %.1f us\n", what, l.medianUs, l.p99Us, l.p999Us,
              l.maxUs);
}

std::vector<std::string> Keys() {
  std::vector<std::string> keys;
  for (int k = 0; k < kKeys; ++k) keys.push_back("progress.level" + std::to_string(k) + ".coins");
  return keys;
}

template <typename WriteFn>
std::vector<double> TimeWrites(WriteFn write) {
  const std::vector<std::string> keys = Keys();
  for (int i = 0; i < kWarmup; ++i) write(keys[i % kKeys], i);
  std::vector<double> samples;
  samples.reserve(kWrites);
  for (int i = 0; i < kWrites; ++i) {
    const auto start = std::chrono::steady_clock::now();
    write(keys[i % kKeys], kWarmup + i);
    samples.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
  }
  return samples;
}

void BM_SetIntLatency(benchmark::State& state) {
  for (auto _ : state) {
    ScratchDir dir;
    auto store = SqlitePreferenceStore::Open(dir.path());
    if (!store) {
      state.SkipWithError("cannot open the store");
      return;
    }
    std::vector<double> samples = TimeWrites([&](const std::string& key, int v) { store->SetInt(key, v); });
    const Latency l = Summarise(std::move(samples));
    Report(state, "SetInt, 20000 writes back to back", l);
    std::printf("  budget (median < 30 us, p99.9 and max < 1000 us): %s; background checkpoints: %llu\n",
                l.medianUs < 30 && l.p999Us < 1000 && l.maxUs < 1000 ? "met" : "MISSED",
                static_cast<unsigned long long>(store->CheckpointsCompleted()));
  }
}
BENCHMARK(BM_SetIntLatency)->Iterations(1)->Unit(benchmark::kMillisecond);

// Game-like pacing: a write every few milliseconds (the argument), with a low checkpoint
// threshold so that the log is checkpointed and started over many times. Starting over syncs the
// log's header: the background thread does it once the writer has been quiet for a while,
// otherwise the first commit after a checkpoint does.
void BM_SetIntPacedLatency(benchmark::State& state) {
  const int paceMs = static_cast<int>(state.range(0));
  const int writes = kPacedRunMs / paceMs;
  for (auto _ : state) {
    ScratchDir dir;
    SqlitePreferenceStore::Options options;
    options.checkpointPages = 4;
    auto store = SqlitePreferenceStore::Open(dir.path(), options);
    if (!store) {
      state.SkipWithError("cannot open the store");
      return;
    }
    const std::vector<std::string> keys = Keys();
    std::vector<double> samples;
    for (int i = 0; i < writes; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(paceMs));
      const auto start = std::chrono::steady_clock::now();
      store->SetInt(keys[i % kKeys], i);
      samples.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    const std::string what = "SetInt, " + std::to_string(writes) + " writes " + std::to_string(paceMs) + " ms apart";
    Report(state, what.c_str(), Summarise(std::move(samples)));
    std::printf("  background checkpoints: %llu\n", static_cast<unsigned long long>(store->CheckpointsCompleted()));
  }
}
BENCHMARK(BM_SetIntPacedLatency)->Arg(4)->Arg(25)->Iterations(1)->Unit(benchmark::kMillisecond);

// For comparison: one plain connection with the same pragmas and SQLite's automatic checkpoint,
// which runs inside whichever commit crosses the threshold.
void BM_PlainSqliteLatency(benchmark::State& state) {
  for (auto _ : state) {
    ScratchDir dir;
    sqlite3* db = nullptr;
    sqlite3_open((dir.path() / "plain.sqlite").c_str(), &db);
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                 "CREATE TABLE prefs (key TEXT PRIMARY KEY, type INTEGER, value) WITHOUT ROWID",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* upsert = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs VALUES (?1, 0, ?2)", -1, &upsert, nullptr);
    std::vector<double> samples = TimeWrites([&](const std::string& key, int v) {
      sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
      sqlite3_bind_int(upsert, 2, v);
      sqlite3_step(upsert);
      sqlite3_reset(upsert);
    });
    Report(state, "plain SQLite connection, auto-checkpoint, 20000 writes", Summarise(std::move(samples)));
    sqlite3_finalize(upsert);
    sqlite3_close(db);
  }
}
BENCHMARK(BM_PlainSqliteLatency)->Iterations(1)->Unit(benchmark::kMillisecond);

// Another program keeping the disk busy: 256 KiB written and synced, over and over, into a file
// beside the store's, until destroyed.
class BusyDisk {
 public:
  explicit BusyDisk(const std::filesystem::path& dir) : path_(dir / "busy-disk") {
    thread_ = std::thread([this] {
      const int fd = open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
      if (fd < 0) return;
      const std::string block(256 << 10, 'b');
      for (int64_t offset = 0; !stop_.load(std::memory_order_relaxed);) {
        if (pwrite(fd, block.data(), block.size(), offset) < 0) break;
        fdatasync(fd);
        offset = (offset + static_cast<int64_t>(block.size())) % (32 << 20);
      }
      close(fd);
    });
  }
  ~BusyDisk() {
    stop_ = true;
    thread_.join();
  }

 private:
  std::filesystem::path path_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// The game's play-time save: 60 frames a second, and every 30th frame (half a second) the session
// total goes to the store, beside a profile of 60 other keys. Reports the main thread's time in
// the store per saving frame (median, worst) for the mode and disk the arguments pick:
// range(0) 0 = writes on the calling thread (the store before the writer thread), 1 = the writer
// thread, 2 = the baseline: the same value put into a map under a mutex, as the frame after a
// sleep costs it without any store; range(1) 1 = a busy disk.
void BM_PlayTimeSaveFrames(benchmark::State& state) {
  constexpr int kFrames = 1200;  // 20 s
  constexpr int kFramesPerSave = 30;
  constexpr auto kFrame = std::chrono::microseconds(16667);
  const bool writerThread = state.range(0) == 1;
  const bool baseline = state.range(0) == 2;
  const bool busy = state.range(1) == 1;
  for (auto _ : state) {
    ScratchDir dir;
    SqlitePreferenceStore::Options options;
    options.writeOnCallingThread = !writerThread;
    auto store = SqlitePreferenceStore::Open(dir.path(), options);
    if (!store) {
      state.SkipWithError("cannot open the store");
      return;
    }
    for (int k = 0; k < 60; ++k) store->SetInt("profile.key" + std::to_string(k), k);
    store->Save();
    std::optional<BusyDisk> load;
    if (busy) load.emplace(dir.path());
    std::mutex mapMutex;
    std::unordered_map<std::string, int32_t> map;
    std::vector<double> saveFramesUs;
    auto frameStart = std::chrono::steady_clock::now();
    for (int frame = 1; frame <= kFrames; ++frame) {
      if (frame % kFramesPerSave == 0) {
        const auto start = std::chrono::steady_clock::now();
        if (baseline) {
          std::lock_guard lock(mapMutex);
          map.insert_or_assign("totalPlayTimeMinutes", frame / kFramesPerSave);
        } else {
          store->SetInt("totalPlayTimeMinutes", frame / kFramesPerSave);
        }
        saveFramesUs.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
      }
      frameStart += kFrame;
      std::this_thread::sleep_until(frameStart);
    }
    load.reset();
    const Latency l = Summarise(std::move(saveFramesUs));
    state.counters["median_us"] = l.medianUs;
    state.counters["max_us"] = l.maxUs;
    std::printf(
        "play-time save, %s, %s disk: %d saving frames, main thread in the store: median %.1f us, worst %.1f us\n",
        baseline       ? "baseline (a map under a mutex)"
        : writerThread ? "writer thread"
                       : "writes on the calling thread",
        busy ? "busy" : "quiet", kFrames / kFramesPerSave, l.medianUs, l.maxUs);
  }
}
BENCHMARK(BM_PlayTimeSaveFrames)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({2, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_GetInt(benchmark::State& state) {
  ScratchDir dir;
  auto store = SqlitePreferenceStore::Open(dir.path());
  const std::vector<std::string> keys = Keys();
  for (int k = 0; k < kKeys; ++k) store->SetInt(keys[k], k);
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(store->GetInt(keys[i], -1));
    i = (i + 1) % kKeys;
  }
}
BENCHMARK(BM_GetInt);

}  // namespace
}  // namespace tw

int main(int argc, char** argv) {
  tw::Log::SetEchoLevel(tw::LogLevel::Warning);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
