// A healthy save meets a failing disk at start (reads that fail, a shared-memory index that cannot
// grow, writes into a full disk, locks that fail): the file is never moved aside, the game runs,
// and once the disk is well again the next start finds the progress. First through a SQLite VFS
// that answers the fault, then, where the machine lets a test mount one, on a real full filesystem.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/mount.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <fstream>
#include <mutex>
#include <thread>

#include "platform/log/Log.h"
#include "platform/prefs/OpenPreferenceStore.h"
#include "platform/prefs/SqlitePreferenceStore.h"
#include "tests/support/TempFolder.h"

namespace tw {
namespace {

enum class Fault { None, Read, ShmMap, Write, Lock, OpenForWriting, StallWrites };

// The system's VFS with one kind of call failing on demand, registered as the default while a
// test holds it.
class FaultyVfs {
 public:
  FaultyVfs() {
    base_ = sqlite3_vfs_find(nullptr);
    vfs_ = *base_;
    vfs_.zName = "tw-faulty";
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + base_->szOsFile;
    vfs_.xOpen = &Open;
    methods_ = {};
    sqlite3_vfs_register(&vfs_, 1);
  }
  ~FaultyVfs() {
    sqlite3_vfs_unregister(&vfs_);
    sqlite3_vfs_register(base_, 1);
  }
  static void Set(Fault fault) { fault_ = fault; }
  // With StallWrites: holds every write until Release (or 10 s, so a wrong store fails, not hangs).
  static void Release() {
    {
      std::lock_guard lock(gateMutex_);
      released_ = true;
    }
    gate_.notify_all();
  }
  // Writes that have waited at the gate so far.
  static int Stalled() { return stalled_; }

 private:
  struct File {
    sqlite3_file self;
    sqlite3_file* real;  // the base VFS's file, placed right after this struct
  };
  static sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

  static int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    File* f = reinterpret_cast<File*>(file);
    f->self.pMethods = nullptr;
    if (fault_ == Fault::OpenForWriting && (flags & SQLITE_OPEN_MAIN_DB) && (flags & SQLITE_OPEN_READWRITE)) {
      return SQLITE_IOERR;
    }
    f->real = reinterpret_cast<sqlite3_file*>(f + 1);
    int rc = base_->xOpen(base_, name, f->real, flags, outFlags);
    if (rc != SQLITE_OK || !f->real->pMethods) return rc;
    methods_ = *f->real->pMethods;
    methods_.xClose = [](sqlite3_file* x) { return Real(x)->pMethods->xClose(Real(x)); };
    methods_.xRead = [](sqlite3_file* x, void* buffer, int amount, sqlite3_int64 offset) {
      if (fault_ == Fault::Read) return SQLITE_IOERR_READ;
      return Real(x)->pMethods->xRead(Real(x), buffer, amount, offset);
    };
    methods_.xWrite = [](sqlite3_file* x, const void* buffer, int amount, sqlite3_int64 offset) {
      if (fault_ == Fault::Write) return SQLITE_FULL;
      if (fault_ == Fault::StallWrites) {
        ++stalled_;
        std::unique_lock lock(gateMutex_);
        gate_.wait_for(lock, std::chrono::seconds(10), [] { return released_; });
      }
      return Real(x)->pMethods->xWrite(Real(x), buffer, amount, offset);
    };
    methods_.xTruncate = [](sqlite3_file* x, sqlite3_int64 size) {
      if (fault_ == Fault::Write) return SQLITE_FULL;
      return Real(x)->pMethods->xTruncate(Real(x), size);
    };
    methods_.xSync = [](sqlite3_file* x, int flags) { return Real(x)->pMethods->xSync(Real(x), flags); };
    methods_.xFileSize = [](sqlite3_file* x, sqlite3_int64* size) {
      return Real(x)->pMethods->xFileSize(Real(x), size);
    };
    methods_.xLock = [](sqlite3_file* x, int level) {
      if (fault_ == Fault::Lock) return SQLITE_IOERR_LOCK;
      return Real(x)->pMethods->xLock(Real(x), level);
    };
    methods_.xUnlock = [](sqlite3_file* x, int level) { return Real(x)->pMethods->xUnlock(Real(x), level); };
    methods_.xCheckReservedLock = [](sqlite3_file* x, int* out) {
      return Real(x)->pMethods->xCheckReservedLock(Real(x), out);
    };
    methods_.xFileControl = [](sqlite3_file* x, int op, void* arg) {
      return Real(x)->pMethods->xFileControl(Real(x), op, arg);
    };
    methods_.xSectorSize = [](sqlite3_file* x) { return Real(x)->pMethods->xSectorSize(Real(x)); };
    methods_.xDeviceCharacteristics = [](sqlite3_file* x) {
      return Real(x)->pMethods->xDeviceCharacteristics(Real(x));
    };
    methods_.xShmMap = [](sqlite3_file* x, int page, int size, int extend, void volatile** out) {
      if (fault_ == Fault::ShmMap) return SQLITE_IOERR_SHMSIZE;
      return Real(x)->pMethods->xShmMap(Real(x), page, size, extend, out);
    };
    methods_.xShmLock = [](sqlite3_file* x, int offset, int n, int flags) {
      return Real(x)->pMethods->xShmLock(Real(x), offset, n, flags);
    };
    methods_.xShmBarrier = [](sqlite3_file* x) { Real(x)->pMethods->xShmBarrier(Real(x)); };
    methods_.xShmUnmap = [](sqlite3_file* x, int deleteFlag) {
      return Real(x)->pMethods->xShmUnmap(Real(x), deleteFlag);
    };
    // Memory-mapped reads would go around xRead.
    methods_.iVersion = 2;
    methods_.xFetch = nullptr;
    methods_.xUnfetch = nullptr;
    f->self.pMethods = &methods_;
    return SQLITE_OK;
  }

  static inline sqlite3_vfs* base_ = nullptr;
  static inline sqlite3_io_methods methods_{};
  static inline std::atomic<Fault> fault_{Fault::None};
  static inline std::mutex gateMutex_;
  static inline std::condition_variable gate_;
  static inline bool released_ = false;
  static inline std::atomic<int> stalled_{0};
  sqlite3_vfs vfs_{};
};

bool AnythingMovedAside(const std::filesystem::path& dir) { return !test::FilesNamedWith(dir, ".corrupt-").empty(); }

void SaveProgress(const std::filesystem::path& dir) {
  auto store = OpenPreferenceStore(dir);
  store->SetInt("Coins", 777);
  store->SetString("UserName", "Ada");
}

TEST(StoreDiskFaultTest, AHealthySaveOnAFailingDiskIsNeverMovedAside) {
  struct Case {
    const char* what;
    Fault fault;
  };
  for (const Case& c : {Case{"reads fail (disk I/O error)", Fault::Read},
                        Case{"the shared-memory index cannot grow (a full disk)", Fault::ShmMap},
                        Case{"writes fail (a full disk)", Fault::Write}, Case{"locks fail", Fault::Lock},
                        Case{"the file opens for reading only", Fault::OpenForWriting}}) {
    SCOPED_TRACE(c.what);
    test::TempFolder dir;
    SaveProgress(dir.Path());
    {
      FaultyVfs vfs;
      FaultyVfs::Set(c.fault);
      LogCapture log;
      auto store = OpenPreferenceStore(dir.Path());
      ASSERT_TRUE(store);
      // Playing on: whatever the store is, writes neither throw nor reach a damaged file.
      store->SetInt("Coins", 5);
      EXPECT_EQ(store->GetInt("Coins"), 5);
      EXPECT_FALSE(log.Contains("moved it aside"));
      store.reset();
      FaultyVfs::Set(Fault::None);
    }
    EXPECT_FALSE(AnythingMovedAside(dir.Path()));
    // The session's own coins may or may not have reached the file; the earlier progress has.
    auto store = OpenPreferenceStore(dir.Path());
    ASSERT_NE(dynamic_cast<SqlitePreferenceStore*>(store.get()), nullptr);
    EXPECT_EQ(store->GetString("UserName"), "Ada");
    EXPECT_TRUE(store->GetInt("Coins") == 777 || store->GetInt("Coins") == 5) << store->GetInt("Coins");
  }
}

TEST(StoreDiskFaultTest, WhenTheFileCannotBeWrittenTheSavedProgressIsPlayedFromMemory) {
  test::TempFolder dir;
  SaveProgress(dir.Path());
  FaultyVfs vfs;
  FaultyVfs::Set(Fault::OpenForWriting);
  LogCapture log;
  auto store = OpenPreferenceStore(dir.Path());
  FaultyVfs::Set(Fault::None);
  ASSERT_NE(dynamic_cast<MemoryPreferenceStore*>(store.get()), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "in memory only (starting from the 2 saved)"));
  EXPECT_EQ(store->GetInt("Coins"), 777);
}

// A disk that does not answer: the game's calls hand their writes over and return, reads see them
// at once, nothing is acknowledged until the disk answers, and then everything is, in the file.
TEST(StoreDiskFaultTest, AStalledDiskNeverHoldsUpTheCaller) {
  test::TempFolder dir;
  SaveProgress(dir.Path());
  FaultyVfs vfs;
  {
    auto store = SqlitePreferenceStore::Open(dir.Path());
    ASSERT_TRUE(store);
    FaultyVfs::Set(Fault::StallWrites);
    for (int i = 1; i <= 50; ++i) store->SetInt("Coins", 1000 + i);
    store->SetString("UserName", "Grace");
    store->DeleteKey("missing");
    // Every call above returned while the disk held the first write at the gate.
    for (int wait = 0; wait < 10000 && FaultyVfs::Stalled() == 0; ++wait) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_GT(FaultyVfs::Stalled(), 0);
    EXPECT_EQ(store->GetInt("Coins"), 1050);
    EXPECT_EQ(store->GetString("UserName"), "Grace");
    EXPECT_EQ(store->WritesMade(), 51u);
    EXPECT_EQ(store->WritesCommitted(), 0u);
    EXPECT_GT(store->PendingWrites(), 0u);

    FaultyVfs::Release();
    EXPECT_TRUE(store->WaitUntilWritten());
    EXPECT_EQ(store->WritesCommitted(), 51u);
    EXPECT_EQ(store->PendingWrites(), 0u);
    FaultyVfs::Set(Fault::None);
    auto sideBySide = SqlitePreferenceStore::Open(dir.Path());
    EXPECT_EQ(sideBySide->GetInt("Coins"), 1050);
    EXPECT_EQ(sideBySide->GetString("UserName"), "Grace");
  }
}

// A real filesystem of 256 KiB, filled to the last byte before the game starts. Needs the right to
// mount (root in most CI containers); skipped elsewhere.
TEST(StoreDiskFaultTest, AFullFilesystemAtStartKeepsTheSave) {
  test::TempFolder mountPoint;
  if (::mount("tidewater-test", mountPoint.Path().c_str(), "tmpfs", 0, "size=256k") != 0) {
    GTEST_SKIP() << "no right to mount a small filesystem here: " << std::strerror(errno);
  }
  const std::filesystem::path dir = mountPoint.Path() / "data";
  SaveProgress(dir);
  {
    std::ofstream filler(mountPoint.Path() / "filler", std::ios::binary);
    std::string block(4096, 'x');
    while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
    }
  }
  {
    LogCapture log;
    auto store = OpenPreferenceStore(dir);
    ASSERT_TRUE(store);
    store->SetInt("Coins", 5);
    EXPECT_FALSE(log.Contains("moved it aside"));
  }
  EXPECT_FALSE(AnythingMovedAside(dir));
  std::filesystem::remove(mountPoint.Path() / "filler");
  auto store = OpenPreferenceStore(dir);
  EXPECT_EQ(store->GetString("UserName"), "Ada");
  EXPECT_TRUE(store->GetInt("Coins") == 777 || store->GetInt("Coins") == 5) << store->GetInt("Coins");
  store.reset();
  ::umount2(mountPoint.Path().c_str(), MNT_DETACH);
}

}  // namespace
}  // namespace tw
