#pragma once
// The coin total during play: reads the stored balance every frame (wins and pickups write it
// directly, with no change event) and counts the shown figure up or down to it over
// `countSeconds` of real time, so a payment is seen arriving. Main thread only.

#include <cstdint>

#include "platform/runtime/Engine.h"

namespace tw {

class Text;

class CoinCounter : public Component {
 public:
  Ref<Text> coinsText;        // where the figure is written
  float countSeconds = 0.8f;  // real seconds a change takes to count through

  static void Reflect(TypeBuilder<CoinCounter>& t);

  void OnEnable() override;
  void Update() override;

  // The figure shown now, and the balance it is counting towards.
  int32_t shown() const { return shown_; }
  int32_t target() const { return target_; }

 private:
  void Write();

  int32_t shown_ = 0;
  int32_t target_ = 0;
  int32_t from_ = 0;       // the figure the current count started at
  double countStart_ = 0;  // unscaled time the current count started
};

}  // namespace tw
