#pragma once
// A sound as mono float samples at the mixer's rate. Immutable once built; shared by voices.

#include <string>
#include <vector>

namespace tw {

struct AudioClip {
  static constexpr int kSampleRate = 44100;  // samples per second, every clip and the output
  std::string name;
  std::vector<float> samples;                                                        // -1..1
  float length() const { return static_cast<float>(samples.size()) / kSampleRate; }  // seconds
};

}  // namespace tw
