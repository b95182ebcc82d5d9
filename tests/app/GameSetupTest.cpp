// The command line's screen size: WIDTHxHEIGHT in whole pixels from 1 to 16384, anything else an
// error that names the value.
#include "app/GameSetup.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tw {
namespace {

// Runs the parser on a table of size texts by turning each word list into an argc/argv pair, then
// checks the parsed size and the error text together.
CommandLine Parse(std::vector<std::string> words) {
  // The program name takes argv[0]. It goes in before any pointer is gathered, since inserting
  // moves the strings and would leave earlier pointers stale.
  words.insert(words.begin(), "tidewater");
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  return ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

TEST(GameSetupTest, SizeTakesWidthByHeightInPixelsAndRefusesTheRest) {
  const struct {
    const char* text;
    std::optional<std::pair<int, int>> size;
  } cases[] = {
      {"960x540", std::make_pair(960, 540)},
      {"1x16384", std::make_pair(1, 16384)},
      {"12x", std::nullopt},
      {"x540", std::nullopt},
      {"0x540", std::nullopt},
      {"960x16385", std::nullopt},
      {"-960x540", std::nullopt},
      {"960x540x2", std::nullopt},
      {"960 x 540", std::nullopt},
      {"99999999999x1", std::nullopt},
  };
  for (const auto& c : cases) {
    const CommandLine cl = Parse({"--size", c.text});
    EXPECT_EQ(cl.size, c.size) << c.text;
    // An error must be present exactly when no size is expected, so "12x" fails the test if it is
    // dropped silently.
    EXPECT_EQ(cl.error.empty(), c.size.has_value()) << c.text << ": " << cl.error;
    if (!c.size) {
      EXPECT_NE(cl.error.find(c.text), std::string::npos) << cl.error;
    }
  }
  EXPECT_FALSE(Parse({}).size) << "no size asked: the window's default and the headless reference";
  EXPECT_FALSE(Parse({}).seconds);
  // 12.5 is exact in binary, so plain equality holds.
  EXPECT_EQ(Parse({"--seconds", "12.5"}).seconds, 12.5);
}

}  // namespace
}  // namespace tw
