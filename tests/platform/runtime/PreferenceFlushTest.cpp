// The engine saves its preference store when the app is paused and at quit: a write still waiting
// on the store's writer (here one that failed on a full disk, which only a later write or a save
// tries again) is in the file when the frame with the pause, or the shutdown, returns.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/prefs/SqlitePreferenceStore.h"
#include "platform/runtime/Engine.h"
#include "tests/support/TempFolder.h"

namespace tw::test {
namespace {

constexpr double kDt = 1.0 / 60.0;

// Counts the pauses it hears in the store, as a game's pause hook saving its state would.
class PauseCounter : public Component {
 public:
  void OnApplicationPause(bool paused) override {
    if (paused) engine().prefs().SetInt("pauses", engine().prefs().GetInt("pauses") + 1);
  }
};
TW_REGISTER_COMPONENT(PauseCounter);

class PreferenceFlushTest : public ::testing::Test {
 protected:
  PreferenceFlushTest() {
    std::unique_ptr<SqlitePreferenceStore> opened = SqlitePreferenceStore::Open(dir_.Path());
    store_ = opened.get();
    EngineOptions options;
    options.prefs = std::move(opened);
    engine_ = std::make_unique<Engine>(std::move(options));
  }

  // Leaves one write that the writer tried and could not commit (the file capped as a full disk
  // would), with the disk writable again: nothing retries it until the next write or a save. Each
  // call's write is larger than the last, so that the pages an earlier one left free cannot take it.
  void LeaveAFailedWrite() {
    journalSize_ += 200000;
    store_->LimitFileSizeForTest(0);
    store_->SetString("journal", std::string(journalSize_, 'j'));
    ASSERT_FALSE(store_->WaitUntilWritten());
    store_->LimitFileSizeForTest(-1);
    ASSERT_EQ(store_->PendingWrites(), 1u);
  }
  // What another connection finds in the file, key by key ("" when missing).
  std::string OnDisk(const std::string& key) const {
    const auto entries = SqlitePreferenceStore::ReadOnly(dir_.Path());
    if (!entries) return "<unreadable>";
    for (const PrefEntry& e : *entries) {
      if (e.key != key) continue;
      if (const auto* text = std::get_if<std::string>(&e.value)) return *text;
      if (const auto* number = std::get_if<int32_t>(&e.value)) return std::to_string(*number);
    }
    return "";
  }

  TempFolder dir_;
  SqlitePreferenceStore* store_ = nullptr;  // owned by the engine
  size_t journalSize_ = 0;                  // bytes of the last failed write
  std::unique_ptr<Engine> engine_;
};

TEST_F(PreferenceFlushTest, APauseSavesAfterThePauseHooksWhetherBackgroundOrFullScreenAd) {
  ASSERT_NE(store_, nullptr);
  engine_->CreateGameObject("Game")->AddComponent<PauseCounter>();
  engine_->Frame(kDt);  // the start-up pause(false)
  struct Case {
    const char* name;
    bool background;  // minimised, else covered by another activity (a full-screen ad)
  };
  int pauses = 0;
  for (const Case& c : {Case{"background", true}, Case{"full-screen ad", false}}) {
    SCOPED_TRACE(c.name);
    LeaveAFailedWrite();
    if (c.background) engine_->SetApplicationPaused(true);
    else engine_->SetCover(Engine::Cover::Activity);
    engine_->Frame(kDt);
    ++pauses;
    // Committed when the frame returns, the hook's write included: not left to the writer's pace.
    EXPECT_EQ(store_->PendingWrites(), 0u);
    EXPECT_EQ(store_->WritesCommitted(), store_->WritesMade());
    EXPECT_EQ(OnDisk("journal").size(), journalSize_);
    EXPECT_EQ(OnDisk("pauses"), std::to_string(pauses));

    if (c.background) engine_->SetApplicationPaused(false);
    else engine_->SetCover(Engine::Cover::None);
    engine_->Frame(kDt);
    store_->DeleteKey("journal");
    ASSERT_TRUE(store_->WaitUntilWritten());
  }
}

TEST_F(PreferenceFlushTest, QuitSavesWhatIsStillWaiting) {
  ASSERT_NE(store_, nullptr);
  engine_->Frame(kDt);
  LeaveAFailedWrite();
  engine_->Shutdown();
  EXPECT_EQ(store_->PendingWrites(), 0u);
  EXPECT_EQ(OnDisk("journal").size(), journalSize_);
}

}  // namespace
}  // namespace tw::test
