/*
 * Tests for filling C++ structs from JSON text, using two sample record types that map JSON keys
 * to members in a static Describe. FillFromJsonText and FillArrayFromJsonText take the target and
 * the text, and return a result that tests as true on success and carries an error string
 * otherwise. The tests cover which values get written, which defaults survive, how an error names
 * the bad value, and that a failed fill leaves the target as it was.
 */
#include "platform/json/JsonRecord.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tw {
namespace {

// Serves alone, as a nested record and as an array element. Its defaults differ from empty and
// zero, so a member left at its default can be told apart from one that was merely cleared.
struct Fish {
  std::string Name = "unnamed";
  int Weight = 1;
  // The defaulted comparison covers each member in declaration order, so a member added later
  // joins the whole-record checks below without further work.
  bool operator==(const Fish&) const = default;
  static void Describe(JsonFields<Fish>& f) { f.Field("Name", &Fish::Name).Field("Weight", &Fish::Weight); }
};

// Holds one member per kind of value: string, bool, int, double, float, a narrow unsigned integer,
// arrays of strings, bools, records and arrays, and a nested record. The scalar, string and nested
// members have defaults that the tests compare against.
struct AdConfig {
  std::string BundleId = "com.default";
  bool ShowAds = false;
  int Delay = 5;
  double Ratio = 0.5;
  float Scale = 1.0f;
  uint8_t Slots = 2;
  std::vector<std::string> Placements;
  std::vector<bool> Flags;
  Fish Featured;
  std::vector<Fish> Catch;
  std::vector<std::vector<int>> Grid;
  bool operator==(const AdConfig&) const = default;

  // The quoted key is what the JSON must spell, and it is tied to the struct only through the
  // member pointer. Field returns something chainable, so a new member needs its own entry here
  // before JSON can reach it.
  static void Describe(JsonFields<AdConfig>& f) {
    f.Field("BundleId", &AdConfig::BundleId)
        .Field("ShowAds", &AdConfig::ShowAds)
        .Field("Delay", &AdConfig::Delay)
        .Field("Ratio", &AdConfig::Ratio)
        .Field("Scale", &AdConfig::Scale)
        .Field("Slots", &AdConfig::Slots)
        .Field("Placements", &AdConfig::Placements)
        .Field("Flags", &AdConfig::Flags)
        .Field("Featured", &AdConfig::Featured)
        .Field("Catch", &AdConfig::Catch)
        .Field("Grid", &AdConfig::Grid);
  }
};

TEST(JsonRecord, FillsEveryFieldKindIncludingNestedRecordsAndArrays) {
  AdConfig config;
  // Ratio is written as the integer 2 to show that a double accepts it, 255 is the largest value a
  // uint8_t holds, and the empty middle row of Grid must survive as an empty vector.
  const auto result = FillFromJsonText(config, R"({
    "BundleId": "com.x", "ShowAds": true, "Delay": 30, "Ratio": 2, "Scale": 0.25, "Slots": 255,
    "Placements": ["top", "bottom"], "Flags": [true, false, true],
    "Featured": {"Name": "pike", "Weight": 7},
    "Catch": [{"Name": "cod"}, {"Weight": 3}],
    "Grid": [[1, 2], [], [3]]
  })");
  // ASSERT ends the test here on failure, since the field checks after it would only repeat one
  // failed fill as many errors.
  ASSERT_TRUE(result) << result.error;
  EXPECT_EQ(config.BundleId, "com.x");
  EXPECT_TRUE(config.ShowAds);
  EXPECT_EQ(config.Delay, 30);
  EXPECT_DOUBLE_EQ(config.Ratio, 2.0);
  EXPECT_FLOAT_EQ(config.Scale, 0.25f);
  EXPECT_EQ(config.Slots, 255);
  EXPECT_EQ(config.Placements, (std::vector<std::string>{"top", "bottom"}));
  EXPECT_EQ(config.Flags, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(config.Featured, (Fish{"pike", 7}));
  // Elements of a record array start from the element type's defaults, not from each other.
  EXPECT_EQ(config.Catch, (std::vector<Fish>{{"cod", 1}, {"unnamed", 3}}));
  EXPECT_EQ(config.Grid, (std::vector<std::vector<int>>{{1, 2}, {}, {3}}));
}

// The lower-case "delay" holds a string, so matching keys without regard to case would fail on its
// type rather than pass unnoticed. The nested value under "Unknown" must be skipped whole.
TEST(JsonRecord, AbsentNullAndUnknownKeysKeepDefaults) {
  AdConfig config;
  config.Delay = 99;  // a value set before filling is a default too
  const auto result = FillFromJsonText(
      config,
      R"({"ShowAds": true, "BundleId": null, "Unknown": {"deep": [1, "x"]}, "delay": "wrong case is another key"})");
  ASSERT_TRUE(result) << result.error;
  // Built from the defaults plus the two intended differences, so the single comparison also
  // proves that the other members did not move.
  AdConfig expected;
  expected.Delay = 99;
  expected.ShowAds = true;
  EXPECT_EQ(config, expected);
}

TEST(JsonRecord, BadDocumentsFailWithFieldAndFoundValueAndLeaveRecordUnchanged) {
  struct Case {
    const char* text;
    // Searched for as a substring of the message, so an entry may stop before the "found" part.
    const char* expectedError;
  };
  // Paths count from zero: in [[1], [2, "x"]] the string is Grid[1][1]. The numbers sit just past
  // their limits: 4294967296 is 2^32 and would truncate to 0 in 32 bits, 256 would wrap to 0 in a
  // uint8_t and -1 to 255, while 1e300 fits a double but not a float. The bytes ff fe are not
  // valid UTF-8.
  const Case cases[] = {
      {R"({"BundleId": 5})", "field 'BundleId': expected a string, found number 5"},
      {R"({"Delay": "30"})", "field 'Delay': expected an integer, found string \"30\""},
      {R"({"Delay": 30.5})", "field 'Delay': expected an integer, found number 30.5"},
      {R"({"Delay": 4294967296})", "field 'Delay': expected an integer in range"},
      {R"({"Slots": 256})", "field 'Slots': expected an integer in range"},
      {R"({"Slots": -1})", "field 'Slots': expected a non-negative integer"},
      {R"({"ShowAds": "true"})", "field 'ShowAds': expected a boolean, found string \"true\""},
      {R"({"ShowAds": 1})", "field 'ShowAds': expected a boolean, found number 1"},
      {R"({"Ratio": "0.5"})", "field 'Ratio': expected a number"},
      {R"({"Scale": 1e300})", "field 'Scale': expected a number in range"},
      {R"({"Placements": "top"})", "field 'Placements': expected an array, found string"},
      {R"({"Placements": ["top", 3]})", "field 'Placements[1]': expected a string, found number 3"},
      {R"({"Featured": []})", "field 'Featured': expected an object, found array of 0"},
      {R"({"Featured": {"Weight": true}})", "field 'Featured.Weight': expected an integer, found boolean true"},
      {R"({"Catch": [{"Name": "cod"}, {"Weight": "heavy"}]})", "field 'Catch[1].Weight': expected an integer"},
      {R"({"Catch": [{}, 3]})", "field 'Catch[1]': expected an object, found number 3"},
      {R"({"Grid": [[1], [2, "x"]]})", "field 'Grid[1][1]': expected an integer, found string \"x\""},
      {R"([1, 2])", "document is not a JSON object, found array of 2"},
      {R"("hello")", "document is not a JSON object, found string \"hello\""},
      {R"(null)", "document is not a JSON object, found null"},
      {R"({"BundleId": )", "not JSON"},
      {"", "not JSON"},
      {R"({"a": 1} trailing)", "not JSON"},
      {"{\"BundleId\": \"\xff\xfe\"}", "not JSON"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    AdConfig config;
    // A non-default value makes a fill that resets the record before failing visible in the final
    // comparison.
    config.Placements = {"kept"};
    const AdConfig before = config;
    const auto result = FillFromJsonText(config, c.text);
    EXPECT_FALSE(result);
    EXPECT_NE(result.error.find(c.expectedError), std::string::npos) << "error was: " << result.error;
    EXPECT_EQ(config, before);
  }
}

// The two good keys come before the bad Grid entry, so writing members one by one while reading
// would leave BundleId and ShowAds changed.
TEST(JsonRecord, EarlierValidFieldsAreNotAppliedWhenALaterOneIsWrong) {
  AdConfig config;
  const auto result = FillFromJsonText(config, R"({"BundleId": "com.new", "ShowAds": true, "Grid": [["x"]]})");
  EXPECT_FALSE(result);
  EXPECT_EQ(config, AdConfig{});
}

TEST(JsonRecord, TopLevelArraysOfRecords) {
  // The old entry must vanish, and the second element, which has no Name, must read "unnamed"
  // rather than inherit "old" from the slot it replaces.
  std::vector<Fish> fish{{"old", 9}};
  auto result = FillArrayFromJsonText(fish, R"([{"Name": "cod", "Weight": 4}, {"Extra": 1}])");
  ASSERT_TRUE(result) << result.error;
  EXPECT_EQ(fish, (std::vector<Fish>{{"cod", 4}, {"unnamed", 1}}));

  // With no enclosing field, the path starts at the index and the message says "element" instead
  // of "field".
  const struct {
    const char* text;
    const char* expectedError;
  } bad[] = {
      {R"([{"Name": "cod"}, {"Weight": "heavy"}])", "element '[1].Weight': expected an integer"},
      {R"([{"Name": "cod"}, "pike"])", "element '[1]': expected an object, found string \"pike\""},
      {R"({"Name": "cod"})", "document is not a JSON array, found object of 1"},
      {R"([{"Name": "cod"})", "not JSON"},
  };
  for (const auto& c : bad) {
    SCOPED_TRACE(c.text);
    std::vector<Fish> kept{{"old", 9}};
    result = FillArrayFromJsonText(kept, c.text);
    EXPECT_FALSE(result);
    EXPECT_NE(result.error.find(c.expectedError), std::string::npos) << "error was: " << result.error;
    EXPECT_EQ(kept, (std::vector<Fish>{{"old", 9}}));
  }
}

}  // namespace
}  // namespace tw
