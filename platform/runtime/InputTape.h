#pragma once
// What comes into a run from outside, for its recording and replay: every input at the point it
// enters (pointer and text events, keys, axes, automation requests, direct presses), each as one
// line of text stamped with the frame it arrived before (between frames) or in (the frame's input
// step); the time of every frame; and, per hand-over channel ("web", "dispatch"), which work done
// off the main thread reached it in which frame. An input made while another is being handled
// (a joystick's axes from a drag, a pointer from an automation request) belongs to that one and
// is not taped on its own; nor is one a component makes in the middle of a frame.
//
// Recording: set a sink; every taped line goes to it. Replay: set a hand-over plan; the channels
// ask it which of their items are due in the current frame and deliver exactly those. One per
// engine; main thread only.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

class InputTape {
 public:
  // Where a line was taped: before the frame after `frame` ran, or inside frame `frame`'s input step.
  enum class Phase { Between, Poll };
  // One taped line: an input, "dt <seconds>" or "handover <channel> <ids...>".
  struct Line {
    int64_t frame = 0;
    Phase phase = Phase::Between;
    std::string text;
  };
  using Sink = std::function<void(const Line&)>;
  // Replay: the ids of `channel` due in the current frame (in delivery order), or nothing for
  // "none due"; set only while replaying.
  using Plan = std::function<std::vector<uint64_t>(std::string_view channel, int64_t frame)>;

  // Marks an input entering while it is handled: the outermost of nested entries is taped.
  class Entry {
   public:
    // `describe` is called only when the line is taped.
    Entry(InputTape& tape, const std::function<std::string()>& describe);
    ~Entry();
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;

   private:
    InputTape& tape_;
  };

  void SetSink(Sink sink) { sink_ = std::move(sink); }
  bool recording() const { return static_cast<bool>(sink_); }
  void SetPlan(Plan plan) { plan_ = std::move(plan); }
  bool replaying() const { return static_cast<bool>(plan_); }

  // The engine's frame: its number and time, and whether its input step is running.
  void BeginFrame(int64_t frame, double realDeltaSeconds);
  void EndFrame() { inFrame_ = false; }
  void SetPolling(bool polling) { polling_ = polling; }
  int64_t frame() const { return frame_; }

  // A hand-over channel delivered `ids` this frame (recorded when recording; none is not taped).
  void HandedOver(std::string_view channel, const std::vector<uint64_t>& ids);
  // Replay: what `channel` is to deliver this frame; nullopt when not replaying.
  std::optional<std::vector<uint64_t>> Due(std::string_view channel) const;
  // Replay: a channel waited in vain for work its recording had, so the run no longer follows
  // the recording; from then on the channels take what is there without waiting for the rest.
  void MarkDiverged() { diverged_ = true; }
  bool diverged() const { return diverged_; }

 private:
  void Tape(std::string text);

  Sink sink_;
  Plan plan_;
  int depth_ = 0;
  bool inFrame_ = false;
  bool polling_ = false;
  int64_t frame_ = 0;        // frames begun
  double lastDelta_ = -1.0;  // the frame time taped last
  bool diverged_ = false;    // see MarkDiverged
};

}  // namespace tw
