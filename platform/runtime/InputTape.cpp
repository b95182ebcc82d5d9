#include "platform/runtime/InputTape.h"

#include <cstdio>

namespace tw {

InputTape::Entry::Entry(InputTape& tape, const std::function<std::string()>& describe) : tape_(tape) {
  if (tape_.depth_++ == 0 && tape_.recording() && (!tape_.inFrame_ || tape_.polling_)) tape_.Tape(describe());
}

InputTape::Entry::~Entry() { --tape_.depth_; }

void InputTape::Tape(std::string text) {
  Line line;
  line.frame = frame_;
  line.phase = inFrame_ ? Phase::Poll : Phase::Between;
  line.text = std::move(text);
  sink_(line);
}

void InputTape::BeginFrame(int64_t frame, double realDeltaSeconds) {
  frame_ = frame;
  if (recording() && realDeltaSeconds != lastDelta_) {
    // Taped as "between" the frames so that the replay knows it before running the frame.
    char text[48];
    std::snprintf(text, sizeof text, "dt %.17g", realDeltaSeconds);
    Line line{frame - 1, Phase::Between, text};
    sink_(line);
    lastDelta_ = realDeltaSeconds;
  }
  inFrame_ = true;
  polling_ = false;
}

void InputTape::HandedOver(std::string_view channel, const std::vector<uint64_t>& ids) {
  if (!recording() || ids.empty()) return;
  std::string text = "handover ";
  text += channel;
  // Appended piece by piece: GCC 12's -Wrestrict misreads " " + to_string(id) when inlined.
  for (uint64_t id : ids) {
    text += ' ';
    text += std::to_string(id);
  }
  Line line{frame_, Phase::Poll, std::move(text)};
  sink_(line);
}

std::optional<std::vector<uint64_t>> InputTape::Due(std::string_view channel) const {
  if (!plan_) return std::nullopt;
  return plan_(channel, frame_);
}

}  // namespace tw
