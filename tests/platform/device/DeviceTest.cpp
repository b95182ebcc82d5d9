// Links opened only for allowed schemes and through an argument vector; device facts and fallbacks.
#include <gtest/gtest.h>

#include "platform/device/Application.h"
#include "platform/device/DeviceState.h"
#include "platform/device/QualitySettings.h"
#include "platform/device/Screen.h"
#include "platform/device/SystemInfo.h"
#include "platform/device/Toast.h"
#include "platform/log/Log.h"
#include "platform/runtime/Engine.h"
#include "platform/ui/ScreenMetrics.h"

namespace tw {
namespace {

// Drives the static device calls and checks what they leave behind: the arguments handed to a
// launcher, the state of the current Engine, and log lines. The link test swaps in a launcher that
// records instead of starting a program, so a refusal shows as an empty record plus a warning. The
// second test builds an Engine first, because the static calls take none and act on the current
// one.
TEST(ApplicationTest, OpensOnlyWebAndMarketLinksAsOneArgument) {
  struct Case {
    const char* url;
    const char* opened;  // nullptr: refused
  };
  // An accepted web link is passed on unchanged, capitals included, while a market details link
  // becomes the store's web page for the same id.
  const Case cases[] = {
      {"https://example.com/page?a=1", "https://example.com/page?a=1"},
      {"HTTP://example.com", "HTTP://example.com"},
      {"market://details?id=com.example.game", "https://play.google.com/store/apps/details?id=com.example.game"},
      {"file:///etc/passwd", nullptr},
      {"javascript:alert(1)", nullptr},
      {"market://search?q=x", nullptr},
      {"https://", nullptr},
      {"https://a.com/ --new-window", nullptr},
      {"-https://a.com", nullptr},
      {"", nullptr},
      {"https://a.com/$(reboot)", nullptr},
      {"https://a.com/x;rm", nullptr},
      {"https://a.com/x|sh", nullptr},
      {"https://a.com/\nsecond", nullptr},
  };
  std::vector<std::vector<std::string>> launched;
  Application::SetLauncher([&](const std::vector<std::string>& argv) {
    launched.push_back(argv);
    return true;
  });
  for (const Case& c : cases) {
    // Cleared for each case, so a size of 1 below means this link was launched exactly once.
    launched.clear();
    LogCapture log;
    bool ok = Application::OpenURL(c.url);
    EXPECT_EQ(ok, c.opened != nullptr) << c.url;
    if (c.opened) {
      ASSERT_EQ(launched.size(), 1u) << c.url;
      EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", c.opened}));
    } else {
      EXPECT_TRUE(launched.empty()) << c.url;
      EXPECT_TRUE(log.Contains(LogLevel::Warning, "refused")) << c.url;
    }
  }
  // Over-long links are refused, and the log shows only their start and length.
  const std::string longest = "https://a.com/" + std::string(Application::kMaxUrlLength - 14, 'x');
  EXPECT_TRUE(Application::OpenURL(longest));
  LogCapture log;
  launched.clear();
  EXPECT_FALSE(Application::OpenURL(longest + "x"));
  EXPECT_TRUE(launched.empty());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "(2049 characters)"));
  EXPECT_FALSE(log.Contains(LogLevel::Warning, std::string(200, 'x')));
  // The recording launcher refers to the local vector, so it must not stay installed once this
  // test returns.
  Application::SetLauncher(nullptr);
}

TEST(ApplicationTest, QuitFrameCapAndDeviceFactsReadTheCurrentEngine) {
  Engine engine;
  Application::Quit();
  EXPECT_TRUE(engine.quitRequested());
  Application::SetTargetFrameRate(30);
  EXPECT_EQ(DeviceState::Of(engine).targetFrameRate, 30);

  // The three reads go up in precedence: 2048 while nothing is set, then the value in DeviceState,
  // then the setting, which wins even though 512 is smaller.
  EXPECT_EQ(SystemInfo::graphicsMemorySize(), 2048);
  DeviceState::Of(engine).graphicsMemoryMB = 4096;  // what a window found
  EXPECT_EQ(SystemInfo::graphicsMemorySize(), 4096);
  engine.settings().Set("device.graphicsMemoryMB", 512);  // a setting says otherwise
  EXPECT_EQ(SystemInfo::graphicsMemorySize(), 512);

  // Levels outside the range are clamped to its ends: 99 gives 2 and -3 gives 0.
  QualitySettings::SetQualityLevel(99);
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
  QualitySettings::SetQualityLevel(-3);
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);

  Screen::SetResolution(1920, 1080, false);
  EXPECT_EQ(Screen::width(), 1920);
  EXPECT_EQ(ScreenMetrics::Of(engine).height(), 1080);
  EXPECT_TRUE(DeviceState::Of(engine).resolutionRequested);
  Screen::SetSleepTimeout(Screen::kNeverSleep);
  EXPECT_EQ(Screen::sleepTimeout(), -1);

  LogCapture log;
  ShowToast("Saved");
  EXPECT_TRUE(log.Contains("Toast: Saved"));
}

}  // namespace
}  // namespace tw
