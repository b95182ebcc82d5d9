/*
 * Checks the order in which ResolveDataFolder picks its source: the flag, then TIDEWATER_DATA_DIR,
 * XDG_DATA_HOME and HOME. Each table row sets or unsets the three variables through a ScopedEnv,
 * resolves once and compares the path. An empty value counts as unset, and a relative path is kept
 * from TIDEWATER_DATA_DIR but skipped from XDG_DATA_HOME.
 */
#include "platform/prefs/DataFolder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <map>

namespace tw {
namespace {

// Sets (or, for nullopt, unsets) environment variables for one test and puts the old ones back.
class ScopedEnv {
 public:
  void Set(const std::string& name, const std::optional<std::string>& value) {
    // Only the first Set of a name saves, so a second one cannot replace the original with a test
    // value.
    if (!saved_.count(name)) {
      const char* old = std::getenv(name.c_str());
      // The text is copied because setenv may invalidate the pointer from getenv; nullopt records
      // that the variable was unset.
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value) setenv(name.c_str(), value->c_str(), 1);
    else unsetenv(name.c_str());
  }
  ~ScopedEnv() {
    for (const auto& [name, value] : saved_) {
      if (value) setenv(name.c_str(), value->c_str(), 1);
      else unsetenv(name.c_str());
    }
  }

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

TEST(DataFolderTest, FirstSourceThatIsSetWins) {
  using Opt = std::optional<std::string>;
  struct Case {
    const char* name;
    Opt flag, dataDir, xdg, home;
    std::string expected;
  };
  const Opt none;
  const std::vector<Case> cases = {
      {"flag beats everything", "/flag", "/env", "/xdg", "/home/u", "/flag"},
      {"empty flag is no flag", "", "/env", "/xdg", "/home/u", "/env"},
      {"env beats xdg", none, "/env", "/xdg", "/home/u", "/env"},
      {"relative env dir kept as given", none, "rel/dir", none, "/home/u", "rel/dir"},
      {"xdg", none, none, "/xdg", "/home/u", "/xdg/tidewater"},
      {"empty env falls through", none, "", "/xdg", "/home/u", "/xdg/tidewater"},
      {"relative xdg is ignored", none, none, "relative", "/home/u", "/home/u/.local/share/tidewater"},
      {"empty xdg falls through", none, none, "", "/home/u", "/home/u/.local/share/tidewater"},
      {"home only", none, none, none, "/home/u", "/home/u/.local/share/tidewater"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Lives for one row, so the real environment is back before the next begins.
    ScopedEnv env;
    env.Set("TIDEWATER_DATA_DIR", c.dataDir);
    env.Set("XDG_DATA_HOME", c.xdg);
    env.Set("HOME", c.home);
    EXPECT_EQ(ResolveDataFolder(c.flag), std::filesystem::path(c.expected));
  }
}

}  // namespace
}  // namespace tw
