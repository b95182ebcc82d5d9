#pragma once
// `--record FILE`: writes what makes a run, so that `--replay FILE` plays it again exactly. The
// first line is a JSON header (the build's version, the seed, the frame time, the settings
// overrides without secrets, the levels of a demo, the wall clock's start and zone, the
// preference store as it was when the run began); then one line per taped input or hand-over,
// "<frame> <b|p> <text>" (b: before the frame after <frame>, p: in frame <frame>'s input step);
// then "<frame> b end". Main thread only.

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/runtime/Engine.h"

namespace tw {

class RunRecorder {
 public:
  // Opens `path` and writes `header` (what the caller knows of the run) with the engine's store
  // and clock added; the engine's tape sends its lines here from now on.
  RunRecorder(Engine& engine, const std::string& path, nlohmann::json header);
  ~RunRecorder();
  RunRecorder(const RunRecorder&) = delete;
  RunRecorder& operator=(const RunRecorder&) = delete;

  bool ok() const { return static_cast<bool>(out_); }
  const std::string& path() const { return path_; }
  // Writes the end line and closes the file (also done by the destructor).
  void Finish();

 private:
  Engine& engine_;
  std::string path_;
  std::ofstream out_;
  bool finished_ = false;
};

}  // namespace tw
