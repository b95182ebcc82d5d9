/*
 * Plays a recorded run back and judges whether it kept step. Load sorts the file into a queue of
 * input lines and a table of hand-overs, Attach puts the engine into the recorded first state, and
 * Run steps the frames; they must be called in that order. Run feeds the lines that belong between
 * frames and PollInput those inside a frame, both moving the one cursor next_ through the queue,
 * so the recorded order holds across the two.
 */
#include "app/RunReplayer.h"

#include <fstream>
#include <sstream>

#include "platform/device/DeviceState.h"
#include "platform/log/Log.h"
#include "platform/sdk/notifications/WallClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/ScreenMetrics.h"

namespace tw {

bool RunReplayer::Load(const std::string& path, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = "cannot read " + path;
    return false;
  }
  std::string text;
  // Parsing without exceptions gives a discarded value for bad JSON, so a foreign file ends in the
  // error below. The "tidewater" key is what marks a recording.
  if (!std::getline(in, text) || (header_ = nlohmann::json::parse(text, nullptr, false)).is_discarded() ||
      !header_.is_object() || !header_.contains("tidewater")) {
    error = path + " is not a recorded run";
    return false;
  }
  while (std::getline(in, text)) {
    std::istringstream fields(text);
    Line line;
    std::string phase;
    if (!(fields >> line.frame >> phase)) continue;
    line.poll = phase == "p";
    std::getline(fields >> std::ws, line.text);
    // Hand-overs stay out of the input queue because the tape asks for them by channel and frame.
    // "42 b handover c 7 8" files ids 7 and 8 under channel c, frame 42; a second line for the
    // same pair adds to the list.
    if (line.text.rfind("handover ", 0) == 0) {
      std::istringstream ids(line.text.substr(9));
      std::string channel;
      ids >> channel;
      std::vector<uint64_t>& due = handovers_[{channel, line.frame}];
      for (uint64_t id; ids >> id;) due.push_back(id);
    } else if (line.text == "end") {
      end_ = line.frame;
    } else {
      lines_.push_back(std::move(line));
    }
  }
  // end_ starts at -1, so a recording that ended at frame 0 still counts as complete.
  if (end_ < 0) {
    error = path + " has no end (was the recording cut short?)";
    return false;
  }
  dt_ = header_.value("dt", dt_);
  return true;
}

void RunReplayer::Attach(Engine& engine, AutomationServer& server) {
  engine_ = &engine;
  server_ = &server;
  // The store's first state; the document outlives the loop (items() only refers to it).
  const nlohmann::json prefs = header_.value("prefs", nlohmann::json::object());
  for (const auto& [key, entry] : prefs.items()) {
    if (!entry.is_object() || !entry.contains("value")) continue;
    const std::string type = entry.value("type", "");
    const nlohmann::json& value = entry.at("value");
    // A value that doesn't fit its recorded type throws, and the catch drops that one entry while
    // the rest are still restored.
    try {
      if (type == "int") engine.prefs().SetInt(key, value.get<int32_t>());
      else if (type == "float") engine.prefs().SetFloat(key, value.get<float>());
      else engine.prefs().SetString(key, value.get<std::string>());
    } catch (const nlohmann::json::exception& e) {
      Log::Error("Replay: the recorded value of '" + key + "' is not a " + (type.empty() ? "string" : type) +
                 "; skipped");
    }
  }
  WallClock& clock = WallClock::Of(engine);
  clock.RunFromGameClock(WallClock::FromSeconds(header_.value("wallClockStart", int64_t{0})));
  clock.SetUtcOffsetMinutes(header_.value("utcOffsetMinutes", 0));
  engine.tape().SetPlan([this](std::string_view channel, int64_t frame) {
    auto it = handovers_.find({std::string(channel), frame});
    return it != handovers_.end() ? it->second : std::vector<uint64_t>{};
  });
  engine.AddSystem(this);
}

void RunReplayer::Apply(const std::string& text) {
  std::istringstream in(text);
  std::string kind;
  in >> kind;
  EventSystem& ui = EventSystem::Of(*engine_);
  if (kind == "pointer") {
    std::string what;
    Vector2 p;
    int pointer = 0;
    in >> what >> p.x >> p.y >> pointer;
    if (what == "down") ui.PointerDown(p, pointer);
    else if (what == "move") ui.PointerMove(p, pointer);
    else ui.PointerUp(p, pointer);
  } else if (kind == "text") {
    std::string rest;
    std::getline(in >> std::ws, rest);
    // The text is a JSON string, so line breaks in it are escaped and it fits on one line of the
    // file.
    ui.TextInput(nlohmann::json::parse(rest).get<std::string>());
  } else if (kind == "edit") {
    std::string what;
    in >> what;
    if (what == "backspace") ui.Backspace();
    else if (what == "submit") ui.Submit();
    else if (int delta = 0; in >> delta) ui.MoveCaret(delta);
  } else if (kind == "key") {
    std::string what, name;
    in >> what >> name;
    const std::optional<KeyCode> key = ParseKeyCode(name);
    if (!key) return;
    if (what == "down") engine_->input().PressKey(*key);
    else if (what == "up") engine_->input().ReleaseKey(*key);
    else engine_->input().TapKey(*key);
  } else if (kind == "axis") {
    std::string name;
    float value = 0.0f;
    in >> name >> value;
    engine_->input().SetAxis(name, value);
  } else if (kind == "request") {
    std::string rest;
    std::getline(in >> std::ws, rest);
    server_->HandleLine(rest);
  } else if (kind == "press") {
    std::string path;
    std::getline(in >> std::ws, path);
    GameObject* control = engine_->Find(path);
    if (auto* button = control ? control->GetComponent<Button>() : nullptr) button->Press();
    else Log::Warning("Replay: no button " + path + " to press");
  } else if (kind == "dt") {
    in >> dt_;
  } else if (kind == "screen") {
    int width = 0, height = 0;
    float dpi = 0.0f;
    if (in >> width >> height >> dpi) ScreenMetrics::Of(*engine_).Set(width, height, dpi);
  } else if (kind == "device") {
    std::string what;
    int value = 0;
    if (in >> what >> value && what == "graphicsMemoryMB") DeviceState::Of(*engine_).graphicsMemoryMB = value;
  } else if (kind == "app") {
    std::string what;
    int value = 0;
    in >> what >> value;
    if (what == "paused") engine_->SetApplicationPaused(value != 0);
    else if (what == "focused") engine_->SetApplicationFocused(value != 0);
  } else {
    Log::Warning("Replay: unknown line \"" + text + "\"");
  }
}

void RunReplayer::PollInput() {
  const int64_t frame = engine_->time().frameCount;
  // Stops at a line meant for between frames even if later ones are due, leaving it to Run. A line
  // for frame 12 reached in frame 13 is still applied, but counted as missed.
  while (next_ < lines_.size() && lines_[next_].poll && lines_[next_].frame <= frame) {
    if (lines_[next_].frame < frame) ++missed_;
    // The cursor moves on before Apply runs. A request can run frames, which brings control back
    // into PollInput, and the same line would otherwise be fed twice.
    Apply(lines_[next_++].text);
  }
}

int RunReplayer::Run() {
  for (;;) {
    // Read again after every line: a request may have run frames.
    while (next_ < lines_.size() && !lines_[next_].poll && lines_[next_].frame <= engine_->time().frameCount) {
      // A frame time taped while a request ran the frames is no input that came late.
      if (lines_[next_].frame < engine_->time().frameCount && lines_[next_].text.rfind("dt ", 0) != 0) ++missed_;
      Apply(lines_[next_++].text);
    }
    // Tested after the feeding loop, so lines taped between frames at the end frame are still
    // applied before the run stops.
    if (engine_->time().frameCount >= end_ || engine_->quitRequested()) break;
    engine_->Frame(dt_);
  }
  // The engine's system list and the tape's plan both point at this object, so both are cleared
  // before returning.
  engine_->RemoveSystem(this);
  engine_->tape().SetPlan(nullptr);
  // Lines remain when the game quit early or the end came before their turn; with 100 lines and
  // next_ at 97, 3 were never fed and the replay fails.
  const size_t left = lines_.size() - next_;
  Log::Info("Replayed " + std::to_string(engine_->time().frameCount) + " frames");
  if (engine_->tape().diverged()) {
    Log::Error("Replay out of step: work off the main thread did not come as recorded");
    return 1;
  }
  if (missed_ > 0 || left > 0) {
    Log::Error("Replay out of step: " + std::to_string(missed_) + " inputs late, " + std::to_string(left) +
               " never fed");
    return 1;
  }
  return 0;
}

}  // namespace tw
