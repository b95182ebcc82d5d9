/*
 * Writes values through a SQLite-backed store, lets it go out of scope, and opens a new one on the
 * same folder to see what really reached the file. The fixture owns the folder, and stores are
 * locals of the test bodies, so the blocks inside a test decide when one ends and the next begins.
 * A second store opened beside a live one shows what is in the file rather than in the first one's
 * memory. The parameterised suites build on the same fixture to plant ruined files and to run the
 * failing-write tests in both writer modes. Log captures are made before the open whose messages
 * they check.
 */
#include "platform/prefs/SqlitePreferenceStore.h"

#include <gtest/gtest.h>

#include <bit>
#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

#include "platform/log/Log.h"
#include "platform/prefs/OpenPreferenceStore.h"
#include "tests/support/TempFolder.h"

namespace tw {
namespace {

// None of the three defaults is a value the type cases store, so a getter that falls back can be
// told from one that found something.
constexpr int32_t kIntDefault = -77;
constexpr float kFloatDefault = -7.5f;
const std::string kStringDefault = "default";

// get_if gives null for any type the variant does not hold, so exactly one setter runs. The last
// branch uses std::get, which throws if the value is not a string.
void Write(PreferenceStore& store, const std::string& key, const PrefValue& value) {
  if (const int32_t* i = std::get_if<int32_t>(&value)) store.SetInt(key, *i);
  else if (const float* f = std::get_if<float>(&value)) store.SetFloat(key, *f);
  else store.SetString(key, std::get<std::string>(value));
}

// Every getter must return the stored value for its own type and the call's default for the others.
void ExpectHolds(const PreferenceStore& store, const std::string& key, const PrefValue& expected) {
  // A failed ASSERT returns from this helper only; the calling loop goes on with its next key.
  ASSERT_TRUE(store.HasKey(key));
  const int32_t* i = std::get_if<int32_t>(&expected);
  const float* f = std::get_if<float>(&expected);
  const std::string* s = std::get_if<std::string>(&expected);
  // At most one of the three pointers is set. After int 1 and then float 1.0 under one key, the
  // float getter must give 1.0, while GetInt gives -77 and GetString "default": nothing is
  // converted between types.
  EXPECT_EQ(store.GetInt(key, kIntDefault), i ? *i : kIntDefault);
  // Bitwise, so NaN and -0.0 count as themselves.
  EXPECT_EQ(std::bit_cast<uint32_t>(store.GetFloat(key, kFloatDefault)),
            std::bit_cast<uint32_t>(f ? *f : kFloatDefault));
  EXPECT_EQ(store.GetString(key, kStringDefault), s ? *s : kStringDefault);
}

class SqlitePreferenceStoreTest : public ::testing::Test {
 protected:
  // Gives null when the file cannot be opened. It may be called while another store is open on the
  // same folder.
  std::unique_ptr<SqlitePreferenceStore> Open(SqlitePreferenceStore::Options options = {}) {
    return SqlitePreferenceStore::Open(dir_.Path(), std::move(options));
  }
  std::filesystem::path File() const { return dir_.Path() / SqlitePreferenceStore::kFileName; }

  // GoogleTest builds a new fixture object for every test, so no test sees another's files. As a
  // member it also outlives the stores in the test bodies.
  test::TempFolder dir_;
};

TEST_F(SqlitePreferenceStoreTest, TypeRulesHoldLiveAndAfterReopen) {
  struct Case {
    const char* name;
    std::vector<PrefValue> writes;  // in order; the last one is what the key must hold
  };
  // The name doubles as the key, so names must be unique: the 15 cases make 20 writes but must
  // leave 15 entries.
  const std::vector<Case> cases = {
      {"int", {int32_t{42}}},
      {"int-min", {std::numeric_limits<int32_t>::min()}},
      {"int-max", {std::numeric_limits<int32_t>::max()}},
      {"float", {2.5f}},
      {"float-negative-zero", {-0.0f}},
      {"float-nan", {std::numeric_limits<float>::quiet_NaN()}},
      {"float-infinity", {std::numeric_limits<float>::infinity()}},
      {"float-smallest", {std::numeric_limits<float>::denorm_min()}},
      {"string", {std::string("hello")}},
      {"string-empty", {std::string()}},
      {"int-then-float", {int32_t{1}, 1.0f}},
      {"float-then-string", {1.0f, std::string("1")}},
      {"string-then-int", {std::string("x"), int32_t{3}}},
      {"zero-then-negative-zero", {0.0f, -0.0f}},
      {"same-value-twice", {int32_t{5}, int32_t{5}}},
  };
  // Gets the same writes as the SQLite store, to hold both implementations to the same type rules.
  MemoryPreferenceStore memory;
  {
    auto store = Open();
    ASSERT_TRUE(store);
    // All writes come before the first check, so a write that disturbs another key shows up too. A
    // store that skipped "unchanged" values by == would keep 0.0 in zero-then-negative-zero, since
    // 0.0f == -0.0f; the bitwise check catches that.
    for (const Case& c : cases) {
      for (const PrefValue& value : c.writes) {
        Write(*store, c.name, value);
        Write(memory, c.name, value);
      }
    }
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      ExpectHolds(*store, c.name, c.writes.back());
      ExpectHolds(memory, c.name, c.writes.back());
    }
    EXPECT_FALSE(store->HasKey("never-written"));
    EXPECT_EQ(store->GetInt("never-written", kIntDefault), kIntDefault);
  }
  auto reopened = Open();
  ASSERT_TRUE(reopened);
  // Also shows that asking for "never-written" did not create an entry.
  EXPECT_EQ(reopened->Entries().size(), cases.size());
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("reopened ") + c.name);
    ExpectHolds(*reopened, c.name, c.writes.back());
  }
}

TEST_F(SqlitePreferenceStoreTest, DeletesAndResetsSurviveReopen) {
  {
    auto store = Open();
    store->SetInt("a", 1);
    store->SetInt("b", 2);
    store->SetInt("c", 3);
    store->DeleteKey("b");
    // Deleting a key that does not exist must leave the others alone.
    store->DeleteKey("missing");
  }
  {
    auto store = Open();
    ASSERT_EQ(store->Entries().size(), 2u);
    EXPECT_EQ(store->GetInt("a"), 1);
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_EQ(store->GetInt("c"), 3);
    // The order has to survive on the way to the file: if the later write of "d" were applied
    // before the wipe, the next open would find nothing.
    store->DeleteAll();
    store->SetInt("d", 4);
  }
  auto store = Open();
  ASSERT_EQ(store->Entries().size(), 1u);
  EXPECT_EQ(store->GetInt("d"), 4);
}

TEST_F(SqlitePreferenceStoreTest, KeysAreCaseSensitive) {
  {
    auto store = Open();
    store->SetInt("Coins", 1);
    store->SetInt("coins", 2);
    store->SetInt("COINS", 3);
    // Must match the exact case; a case-blind comparison would take "Coins" and "COINS" along.
    store->DeleteKey("coins");
  }
  auto store = Open();
  std::vector<PrefEntry> entries = store->Entries();
  // Entries come back in byte order: 'O' (0x4F) sorts before 'o' (0x6F), so "COINS" is first.
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].key, "COINS");
  EXPECT_EQ(entries[1].key, "Coins");
  EXPECT_EQ(store->GetInt("COINS"), 3);
  EXPECT_EQ(store->GetInt("Coins"), 1);
  EXPECT_FALSE(store->HasKey("coins"));
}

TEST_F(SqlitePreferenceStoreTest, AwkwardKeysAndTextRoundTrip) {
  // Quotes and parameter marks would break or change a statement if they were pasted into SQL. The
  // UTF-8 text is split into pieces because a hex escape swallows every hex digit after it, such
  // as the "c" or "de" here. The text with a NUL needs its length of 10, or it would end after
  // "nul". The last text makes an empty key as well as an empty value.
  const std::vector<std::string> texts = {
      "it's",
      "\"quoted\"",
      "'); DROP TABLE prefs; --",
      "x' OR '1'='1",
      "?1 ?2 :name @p $v",
      "%_*[]",
      "\xC3\xBC"
      "n"
      "\xC3\xAF"
      "c"
      "\xC3\xB8"
      "de \xF0\x9F\x90\x9F",
      std::string("nul\0inside", 10),
      "tab\tnew\nline\r",
      std::string(100000, 'w'),
      "",
  };
  std::vector<PrefEntry> expected;
  {
    auto store = Open();
    for (size_t i = 0; i < texts.size(); ++i) {
      // Each text once as a key and once as a value under a plain key.
      store->SetString(texts[i], "as-key");
      store->SetString("v" + std::to_string(i), texts[i]);
      expected.push_back(PrefEntry{texts[i], std::string("as-key")});
      expected.push_back(PrefEntry{"v" + std::to_string(i), texts[i]});
    }
  }
  // std::string compares bytes as unsigned, which matches the order Entries must use, so the two
  // lists can be compared index by index. The 11 texts give 22 entries.
  std::sort(expected.begin(), expected.end(), [](const PrefEntry& a, const PrefEntry& b) { return a.key < b.key; });
  auto store = Open();
  std::vector<PrefEntry> entries = store->Entries();
  ASSERT_EQ(entries.size(), expected.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(entries[i].key, expected[i].key);
    EXPECT_EQ(entries[i].value, expected[i].value) << "key " << expected[i].key;
  }
}

// Builds a real store file of many pages, then ruins every page after the header page.
std::string DamagedDatabaseBytes(const std::filesystem::path& dir) {
  {
    // The store must be gone before the file's bytes are read, hence the block.
    auto store = SqlitePreferenceStore::Open(dir);
    for (int i = 0; i < 400; ++i) store->SetString("key" + std::to_string(i), std::string(100, 'a' + i % 26));
  }
  const std::filesystem::path file = dir / SqlitePreferenceStore::kFileName;
  std::string bytes = test::ReadFileBytes(file);
  // The header page stays intact, so the file still begins like a SQLite database and the damage
  // shows only further in. The filler varies with the offset: byte 4096 becomes 0xA5, byte 4097
  // becomes 0xA5 ^ 0x1F = 0xBA.
  for (size_t i = 4096; i < bytes.size(); ++i) bytes[i] = static_cast<char>(0xA5 ^ (i * 31));
  std::filesystem::remove(file);
  return bytes;
}

class CorruptFileTest : public SqlitePreferenceStoreTest, public ::testing::WithParamInterface<const char*> {
 protected:
  // The contents to plant as prefs.sqlite for this case.
  std::string CorruptBytes() {
    // Wrapped in a std::string to compare text rather than pointers. This kind fails at the very
    // header; any other parameter gets the damaged pages.
    if (std::string(GetParam()) == "garbage") return std::string(3000, '#') + "not a database";
    // Built in a folder of its own, so the real store that supplies the bytes leaves nothing in
    // the folder under test.
    test::TempFolder scratch;
    return DamagedDatabaseBytes(scratch.Path());
  }
  // A pinned clock, so that two corruptions in a row compete for the same evidence name.
  static SqlitePreferenceStore::Options PinnedClock() {
    SqlitePreferenceStore::Options options;
    // sys_days is midnight UTC, so adding 4 h 15 min gives the stamp 20261223T041500Z that the
    // test expects in file names.
    options.now = [] {
      return std::chrono::sys_days{std::chrono::December / 23 / 2026} + std::chrono::hours(4) +
             std::chrono::minutes(15);
    };
    return options;
  }
};

TEST_P(CorruptFileTest, IsMovedAsideAndTheStoreStartsFresh) {
  const std::string first = CorruptBytes();
  const std::string firstWal = "stale log bytes";
  test::WriteFileBytes(File(), first);
  // The log beside a ruined database is evidence too, and must be moved under the same stamp
  // instead of staying next to the fresh file.
  test::WriteFileBytes(File().string() + "-wal", firstWal);

  LogCapture log;
  {
    auto store = Open(PinnedClock());
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->Entries().empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "moved it aside"));
    store->SetInt("coins", 10);
  }
  const std::string stem = File().string();
  EXPECT_EQ(test::ReadFileBytes(stem + ".corrupt-20261223T041500Z"), first);
  EXPECT_EQ(test::ReadFileBytes(stem + "-wal.corrupt-20261223T041500Z"), firstWal);

  // The fresh file is a normal store from now on: it reopens without being moved aside again.
  const size_t evidenceFiles = test::FilesNamedWith(dir_.Path(), ".corrupt-").size();
  {
    // A capture of its own, so the error from the first open is not counted here.
    LogCapture reopenLog;
    auto store = Open(PinnedClock());
    EXPECT_EQ(store->GetInt("coins"), 10);
    EXPECT_EQ(reopenLog.Count(LogLevel::Error), 0);
  }
  EXPECT_EQ(test::FilesNamedWith(dir_.Path(), ".corrupt-").size(), evidenceFiles);

  // A second corruption at the same second gets a name of its own.
  const std::string second = "second garbage, different bytes";
  // Different bytes from the first corruption, so the checks below can tell which file ended up
  // under which name.
  test::WriteFileBytes(File(), second);
  {
    auto store = Open(PinnedClock());
    ASSERT_TRUE(store);
    EXPECT_FALSE(store->HasKey("coins"));
  }
  // The first evidence must not be overwritten: the newcomer takes the suffix "-1".
  EXPECT_EQ(test::ReadFileBytes(stem + ".corrupt-20261223T041500Z"), first);
  EXPECT_EQ(test::ReadFileBytes(stem + ".corrupt-20261223T041500Z-1"), second);
  EXPECT_EQ(test::ReadFileBytes(stem + "-wal.corrupt-20261223T041500Z"), firstWal);
}

// GoogleTest allows no hyphen in a test name, so the parameters are mapped to plain words.
INSTANTIATE_TEST_SUITE_P(Kinds, CorruptFileTest, ::testing::Values("garbage", "damaged-pages"), [](const auto& info) {
  return std::string(info.param) == "garbage" ? "Garbage" : "DamagedPages";
});

TEST_F(SqlitePreferenceStoreTest, AFileThatCannotBeOpenedIsLeftWhereItIs) {
  // A folder where the file should be: SQLite cannot open it, but calls nothing in it damaged, so
  // nothing is moved (no permission trick, so it holds when run as root too).
  std::filesystem::create_directory(File());
  LogCapture log;
  EXPECT_FALSE(Open());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "left where it is"));
  EXPECT_TRUE(test::FilesNamedWith(dir_.Path(), ".corrupt-").empty());
  EXPECT_TRUE(std::filesystem::is_directory(File()));
}

// The failing-write path with the writer thread and with writes on the calling thread.
class WriterModeTest : public SqlitePreferenceStoreTest, public ::testing::WithParamInterface<bool> {
 protected:
  std::unique_ptr<SqlitePreferenceStore> OpenInMode() {
    SqlitePreferenceStore::Options options;
    options.writeOnCallingThread = GetParam();
    return Open(options);
  }
};

TEST_P(WriterModeTest, FailedWriteStaysInMemoryAndIsRetried) {
  auto store = OpenInMode();
  store->SetInt("coins", 1);
  // From here on the big journal does not fit, though a small update still does. -1 lifts the
  // limit again.
  store->LimitFileSizeForTest(0);
  const std::string journal(200000, 'j');

  LogCapture log;
  store->SetString("journal", journal);
  EXPECT_EQ(store->GetString("journal"), journal);
  // Has to come before the counters are read: with the writer thread, the failing attempt happens
  // some time after SetString returns.
  EXPECT_FALSE(store->WaitUntilWritten());
  EXPECT_EQ(store->PendingWrites(), 1u);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  // The journal is the newest write, so one less is the last write before it. With coins and
  // journal made, that is 1, and it stays 1 after the next coins write even though that one is in
  // the file.
  const uint64_t beforeJournal = store->WritesMade() - 1;
  EXPECT_EQ(store->WritesCommitted(), beforeJournal);

  // Small writes still land while the big one cannot; the failure is not logged again. What is
  // acknowledged stops before the write that is still missing.
  store->SetInt("coins", 2);
  EXPECT_FALSE(store->WaitUntilWritten());
  EXPECT_EQ(store->PendingWrites(), 1u);
  EXPECT_EQ(store->WritesCommitted(), beforeJournal);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  {
    auto sideBySide = Open();
    EXPECT_EQ(sideBySide->GetInt("coins"), 2);
    EXPECT_FALSE(sideBySide->HasKey("journal"));
  }

  store->LimitFileSizeForTest(-1);
  // No retry is asked for; the journal has to go through along with this ordinary write. The
  // acknowledged count then jumps over the gap to all 4 writes.
  store->SetInt("level", 3);
  EXPECT_TRUE(store->WaitUntilWritten());
  EXPECT_EQ(store->PendingWrites(), 0u);
  EXPECT_EQ(store->WritesCommitted(), store->WritesMade());
  EXPECT_TRUE(log.Contains(LogLevel::Info, "work again"));
  {
    auto sideBySide = Open();
    EXPECT_EQ(sideBySide->GetString("journal"), journal);
    EXPECT_EQ(sideBySide->GetInt("coins"), 2);
    EXPECT_EQ(sideBySide->GetInt("level"), 3);
  }
}

TEST_P(WriterModeTest, SaveRetriesFailedWritesAndDeletes) {
  auto store = OpenInMode();
  store->SetString("stale", "old");
  store->LimitFileSizeForTest(0);
  store->SetString("journal", std::string(200000, 'j'));
  store->SetString("stale", std::string(200000, 's'));
  // The result is expected to be false. The wait only makes sure both big writes have failed
  // before they are counted.
  store->WaitUntilWritten();
  ASSERT_EQ(store->PendingWrites(), 2u);
  store->DeleteKey("stale");  // the delete takes the key's pending value with it

  store->LimitFileSizeForTest(-1);
  // This time no new write follows, so Save itself must retry. "stale" may come back neither as
  // its short old value nor as the pending big one.
  store->Save();
  EXPECT_EQ(store->PendingWrites(), 0u);
  auto sideBySide = Open();
  EXPECT_EQ(sideBySide->GetString("journal").size(), 200000u);
  EXPECT_FALSE(sideBySide->HasKey("stale"));
}

INSTANTIATE_TEST_SUITE_P(Modes, WriterModeTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "CallingThread" : "WriterThread"; });

TEST_F(SqlitePreferenceStoreTest, BackgroundCheckpointsRunBesideWritesAndSave) {
  SqlitePreferenceStore::Options options;
  // A very low threshold, so that 1000 small writes are enough to set off checkpoints.
  options.checkpointPages = 4;
  {
    auto store = Open(options);
    for (int i = 0; i < 1000; ++i) store->SetInt("k" + std::to_string(i % 100), i);
    // No Save yet, so whatever checkpointed ran on the background thread; give it time to get there.
    for (int wait = 0; wait < 10000 && store->CheckpointsCompleted() == 0; ++wait) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_GT(store->CheckpointsCompleted(), 0u);
    for (int i = 1000; i < 2000; ++i) {
      store->SetInt("k" + std::to_string(i % 100), i);
      // Saves at 1067, 1164 and so on up to 1940, so they fall on different keys. The writes after
      // 1940 reach the file without a Save.
      if (i % 97 == 0) store->Save();
    }
  }
  auto store = Open();
  // The last round over the 100 keys ran from 1900 to 1999, so k37 must hold 1937; 937 would be
  // left over from the first loop.
  for (int k = 0; k < 100; ++k) EXPECT_EQ(store->GetInt("k" + std::to_string(k)), 1900 + k);
}

TEST_F(SqlitePreferenceStoreTest, LogStartedOverInTheBackgroundKeepsLaterWrites) {
  SqlitePreferenceStore::Options options;
  options.checkpointPages = 1;
  {
    auto store = Open(options);
    store->SetInt("before", 1);
    // Once the game is quiet, the background thread checkpoints and starts the log over.
    for (int wait = 0; wait < 10000 && store->BackgroundLogRestarts() == 0; ++wait) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Without a restart the writes below would prove nothing, so the test stops here.
    ASSERT_GT(store->BackgroundLogRestarts(), 0u);
    for (int i = 0; i < 20; ++i) store->SetInt("after" + std::to_string(i), i);
  }
  auto store = Open();
  EXPECT_EQ(store->GetInt("before"), 1);
  // The default of -1 is no value the loop stores, so a missing "after0" cannot pass for its 0.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(store->GetInt("after" + std::to_string(i), -1), i);
}

TEST_F(SqlitePreferenceStoreTest, SaveMovesEverythingIntoTheDatabaseFile) {
  auto store = Open();  // the default threshold is far above these few writes
  for (int i = 0; i < 100; ++i) store->SetInt("k" + std::to_string(i), i);
  store->Save();
  // A copy of the database file without its log must hold every value.
  test::TempFolder copy;
  // Copied while the store is still open, because SQLite moves the log into the database when the
  // last connection closes, which would hide a Save that did not.
  std::filesystem::copy_file(File(), copy.Path() / SqlitePreferenceStore::kFileName);
  auto copied = SqlitePreferenceStore::Open(copy.Path());
  ASSERT_TRUE(copied);
  EXPECT_EQ(copied->Entries().size(), 100u);
  EXPECT_EQ(copied->GetInt("k99"), 99);
}

TEST_F(SqlitePreferenceStoreTest, FactoryFallsBackToMemoryWhenNoFileCanBeMade) {
  {
    // The folder "data" does not exist yet; the factory has to create it to return the SQLite
    // store.
    auto store = OpenPreferenceStore(dir_.Path() / "data");
    EXPECT_NE(dynamic_cast<SqlitePreferenceStore*>(store.get()), nullptr);
  }
  test::WriteFileBytes(dir_.Path() / "plain-file", "x");
  LogCapture log;
  // A path that leads through a regular file can hold no folder, whatever rights the test runs
  // with.
  auto store = OpenPreferenceStore(dir_.Path() / "plain-file" / "data");
  ASSERT_NE(dynamic_cast<MemoryPreferenceStore*>(store.get()), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "in memory only"));
  store->SetInt("coins", 5);
  EXPECT_EQ(store->GetInt("coins"), 5);
}

}  // namespace
}  // namespace tw
