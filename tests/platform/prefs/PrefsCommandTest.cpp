/*
 * Drives RunPrefsCommand as a command line would, with arguments and a data folder, and checks its
 * exit code, output and error text. Code 0 is success, 1 a key that does not exist, and 2 a usage
 * error. State passes between calls only through the folder, and the last test reads it back
 * through SqlitePreferenceStore.
 */
#include "platform/prefs/PrefsCommand.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/prefs/SqlitePreferenceStore.h"
#include "tests/support/TempFolder.h"

namespace tw {
namespace {

struct Result {
  int code;
  std::string out;
  std::string err;
};

// String streams stand in for the console, so normal output and error text can be checked apart.
Result RunCommand(const std::vector<std::string>& args, const std::filesystem::path& dir) {
  std::ostringstream out, err;
  const int code = RunPrefsCommand(args, dir, out, err);
  return {code, out.str(), err.str()};
}

// One session against one data folder: each step runs in turn and sees the file the earlier ones left.
TEST(PrefsCommandTest, SessionListsGetsSetsDeletesAndResets) {
  struct Step {
    std::vector<std::string> args;
    int code;
    std::string out;
    bool errorText = false;
  };
  // Keys are case-sensitive and listed with capitals first. A tab in a value is printed as a
  // backslash and t, keeping the columns intact. A new set may change the type, 1e3 reads back as
  // 1000, and quotes or semicolons are plain data.
  const std::vector<Step> steps = {
      {{"list"}, 0, ""},
      {{"set", "coins", "int", "120"}, 0, ""},
      {{"set", "Coins", "string", "tab\there"}, 0, ""},
      {{"set", "speed", "float", "0.1"}, 0, ""},
      {{"set", "neg", "int", "-2147483648"}, 0, ""},
      {{"list"}, 0, "Coins\tstring\ttab\\there\ncoins\tint\t120\nneg\tint\t-2147483648\nspeed\tfloat\t0.1\n"},
      {{"get", "coins"}, 0, "coins\tint\t120\n"},
      {{"get", "COINS"}, 1, "", true},
      {{"set", "coins", "float", "1e3"}, 0, ""},
      {{"get", "coins"}, 0, "coins\tfloat\t1000\n"},
      {{"set", "coins", "string", "it's '); DROP TABLE prefs; --"}, 0, ""},
      {{"get", "coins"}, 0, "coins\tstring\tit's '); DROP TABLE prefs; --\n"},
      {{"delete", "coins"}, 0, ""},
      {{"delete", "coins"}, 1, "", true},
      {{"get", "coins"}, 1, "", true},
      {{"list"}, 0, "Coins\tstring\ttab\\there\nneg\tint\t-2147483648\nspeed\tfloat\t0.1\n"},
      {{"reset"}, 0, ""},
      {{"list"}, 0, ""},
  };
  test::TempFolder dir;
  for (size_t i = 0; i < steps.size(); ++i) {
    const Step& step = steps[i];
    SCOPED_TRACE("step " + std::to_string(i) + ": " + step.args[0]);
    Result r = RunCommand(step.args, dir.Path());
    EXPECT_EQ(r.code, step.code) << r.err;
    EXPECT_EQ(r.out, step.out);
    // Error text must appear exactly when the step expects it, so a successful step has to leave
    // the error stream empty.
    EXPECT_EQ(!r.err.empty(), step.errorText) << r.err;
  }
}

TEST(PrefsCommandTest, UsageErrorsExplainAndTouchNothing) {
  // Numbers must parse whole, with no leading space, trailing letters or f suffix. 2147483648 is
  // one above the largest 32-bit int, while the session test accepts the smallest, -2147483648.
  // Type names are case-sensitive.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"frobnicate"},
      {"list", "extra"},
      {"reset", "now"},
      {"get"},
      {"get", "a", "b"},
      {"delete"},
      {"set", "k", "int"},
      {"set", "k", "int", "1", "2"},
      {"set", "k", "double", "1"},
      {"set", "k", "Int", "1"},
      {"set", "k", "int", "12abc"},
      {"set", "k", "int", " 12"},
      {"set", "k", "int", ""},
      {"set", "k", "int", "1.5"},
      {"set", "k", "int", "2147483648"},
      {"set", "k", "float", "fast"},
      {"set", "k", "float", ""},
      {"set", "k", "float", "1.0f"},
  };
  test::TempFolder dir;
  // This subfolder does not exist yet, so finding it afterwards would show that a rejected command
  // had touched the disk.
  const std::filesystem::path data = dir.Path() / "data";
  for (const auto& args : cases) {
    std::string joined;
    // Brackets make empty arguments and stray spaces visible in a failure message.
    for (const auto& a : args) joined += "[" + a + "]";
    SCOPED_TRACE(joined);
    Result r = RunCommand(args, data);
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.out.empty());
    EXPECT_NE(r.err.find("usage:"), std::string::npos) << r.err;
  }
  EXPECT_FALSE(std::filesystem::exists(data));
}

TEST(PrefsCommandTest, WritesReachTheStoreTheGameOpens) {
  test::TempFolder dir;
  ASSERT_EQ(RunCommand({"set", "level", "int", "7"}, dir.Path()).code, 0);
  ASSERT_EQ(RunCommand({"set", "volume", "float", "0.75"}, dir.Path()).code, 0);
  auto store = SqlitePreferenceStore::Open(dir.Path());
  EXPECT_EQ(store->GetInt("level"), 7);
  // 0.75 is exact in binary, so plain equality works after the trip through text and the database.
  EXPECT_EQ(store->GetFloat("volume"), 0.75f);
}

}  // namespace
}  // namespace tw
