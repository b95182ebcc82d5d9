#include "game/level/LevelWin.h"

#include "game/flow/PlayerPrefsHandler.h"
#include "platform/log/Log.h"

namespace tw {

TW_REGISTER_COMPONENT(LevelWin);

void LevelWin::Reflect(TypeBuilder<LevelWin>& t) {
  ReflectCounter(t);
  t.Field("levelRewards", &LevelWin::levelRewards).Field("xpRewards", &LevelWin::xpRewards);
}

namespace {

// A reward table without an entry for `level` counts nothing; the scene data is at fault.
int32_t Entry(const std::vector<int32_t>& table, int32_t level, const char* name) {
  if (level < 0 || static_cast<size_t>(level) >= table.size()) {
    Log::Error(std::string("LevelWin: no ") + name + " entry for level " + std::to_string(level) + " (" +
               std::to_string(table.size()) + " entries)");
    return 0;
  }
  return table[static_cast<size_t>(level)];
}

}  // namespace

LevelWin::Targets LevelWin::ReadTargets() {
  const int32_t level = PlayerPrefsHandler::CurrentLevel();
  return Targets{Entry(levelRewards, level, "levelRewards"), Entry(xpRewards, level, "xpRewards"), true};
}

}  // namespace tw
