// Every command of the protocol reaches a server built in an executable linked as the game is: the
// commands register themselves from several libraries, and one dropped by the linker is unknown.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/automation/AutomationServer.h"

namespace tw {
namespace {

// The command names of the table in docs/automation.md, in its order.
std::vector<std::string> DocumentedCommands() {
  std::ifstream doc(std::filesystem::path(TIDEWATER_CONTENT_DIR) / ".." / "docs" / "automation.md");
  std::vector<std::string> names;
  for (std::string line; std::getline(doc, line);) {
    if (line.rfind("| `", 0) != 0) continue;
    size_t end = line.find('`', 3);
    if (end != std::string::npos) names.push_back(line.substr(3, end - 3));
  }
  return names;
}

TEST(AutomationCommandsTest, EveryDocumentedCommandIsKnownToTheServer) {
  std::vector<std::string> names = DocumentedCommands();
  ASSERT_GE(names.size(), 30u) << "the command table of docs/automation.md was not read";
  Engine engine;
  FrameDriver driver(engine, 1.0 / 60);
  AutomationServer server(engine, driver);
  for (const std::string& name : names) {
    Json answer = server.Handle(Json{{"id", 1}, {"cmd", name}});
    EXPECT_NE(answer.value("error", ""), "unknown command \"" + name + "\"") << name;
  }
  EXPECT_EQ(server.Handle(Json{{"id", 2}, {"cmd", "nope"}})["error"], "unknown command \"nope\"");
}

}  // namespace
}  // namespace tw
