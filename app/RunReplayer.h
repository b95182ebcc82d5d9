#pragma once
// `--replay FILE`: plays a run written by `--record` again: the same build, seed, settings and
// first state of the preference store, the wall clock from the same instant, every input fed back
// at the frame and step it came in, each frame at its recorded time, and the work of other threads
// (web answers, main-thread hand-overs) delivered in the frames it was delivered in then. Runs
// headless to the recorded end. Main thread only.

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "platform/automation/AutomationServer.h"
#include "platform/runtime/Engine.h"

namespace tw {

class RunReplayer : public EngineSystem {
 public:
  // Reads `path`; false with `error` set when it cannot be read or holds no run.
  bool Load(const std::string& path, std::string& error);
  // The run's header (seed, frame time, overrides, ...).
  const nlohmann::json& header() const { return header_; }

  // Takes over the engine's outside world: the hand-over plan, the wall clock, the store's first
  // state; injects the frame-step inputs itself (as an engine system) until Run ends.
  void Attach(Engine& engine, AutomationServer& server);
  // Runs the frames to the recorded end, feeding the inputs between them; returns 0, or 1 when
  // the replay's frames ran out of step with the recording.
  int Run();

  void PollInput() override;

 private:
  struct Line {
    int64_t frame = 0;
    bool poll = false;
    std::string text;
  };
  void Apply(const std::string& text);

  Engine* engine_ = nullptr;
  AutomationServer* server_ = nullptr;
  nlohmann::json header_;
  std::vector<Line> lines_;
  std::map<std::pair<std::string, int64_t>, std::vector<uint64_t>> handovers_;  // (channel, frame) -> ids
  size_t next_ = 0;
  int64_t end_ = -1;
  double dt_ = 1.0 / 60.0;
  int missed_ = 0;  // inputs whose frame had passed when their turn came
};

}  // namespace tw
