/*
 * Writes a run to a file as it is played. The constructor stores the starting state in the header
 * line and only then hooks the engine's tape, so the header precedes every input line; Finish
 * unhooks the tape and adds the end line. Finish uses the engine, so it must run before the engine
 * is destroyed.
 */
#include "app/RunRecorder.h"

#include <chrono>

#include "platform/log/Log.h"
#include "platform/sdk/notifications/WallClock.h"

namespace tw {

RunRecorder::RunRecorder(Engine& engine, const std::string& path, nlohmann::json header)
    : engine_(engine), path_(path), out_(path, std::ios::trunc) {
  if (!out_) {
    Log::Error("Recording: cannot write " + path);
    return;
  }
  nlohmann::json prefs = nlohmann::json::object();
  for (const PrefEntry& entry : engine.prefs().Entries()) {
    nlohmann::json value;
    std::visit([&](const auto& v) { value = v; }, entry.value);
    prefs[entry.key] = {{"type", PrefTypeName(entry.type())}, {"value", value}};
  }
  header["prefs"] = prefs;
  // The wall clock runs from the game's clock from here on, in a fixed zone, the same in the replay.
  WallClock& clock = WallClock::Of(engine);
  const WallClock::Instant start = clock.Now();
  const std::time_t t = std::chrono::system_clock::to_time_t(start);
  std::tm local{};
  localtime_r(&t, &local);
  const int offsetMinutes = static_cast<int>(local.tm_gmtoff / 60);
  header["wallClockStart"] = WallClock::SecondsOf(start);
  header["utcOffsetMinutes"] = offsetMinutes;
  // Starts the clock from the same converted value the header holds, not from start itself, so
  // that both runs begin at an identical instant.
  clock.RunFromGameClock(WallClock::FromSeconds(WallClock::SecondsOf(start)));
  clock.SetUtcOffsetMinutes(offsetMinutes);
  out_ << header.dump() << '\n';
  engine.tape().SetSink([this](const InputTape::Line& line) {
    out_ << line.frame << (line.phase == InputTape::Phase::Poll ? " p " : " b ") << line.text << '\n';
  });
  Log::Info("Recording the run to " + path);
}

RunRecorder::~RunRecorder() { Finish(); }

void RunRecorder::Finish() {
  if (finished_ || !out_) return;
  finished_ = true;
  // The sink holds this object's pointer and must not outlive it.
  engine_.tape().SetSink(nullptr);
  out_ << engine_.time().frameCount << " b end\n";
  out_.close();
  Log::Info("Recorded the run to " + path_ + " (" + std::to_string(engine_.time().frameCount) + " frames)");
}

}  // namespace tw
