#pragma once
// A farm mission's last step: a full field bar has no consequence of its own, so this opens the
// level's finish once the bar is full — the finish trigger (kept hidden until then) shows, the
// route arrow turns to it and the hint tells the player where to go. Main thread only.

#include <string>

#include "platform/runtime/Engine.h"

namespace tw {

class Sliderfilling;
class Text;

class FieldWorkFinish : public Component {
 public:
  Ref<Sliderfilling> bar;  // the field bar; the one in the loaded scenes when empty
  Ref<GameObject> Finish;  // the finish trigger, shown when the bar is full
  Ref<Text> Hint;          // the task hint, rewritten then
  std::string DoneText = "Field done! Head for the flag at the farmyard.";
  bool opened = false;  // the finish has been opened

  static void Reflect(TypeBuilder<FieldWorkFinish>& t);
  void Update() override;

 private:
  void Open();
};

}  // namespace tw
