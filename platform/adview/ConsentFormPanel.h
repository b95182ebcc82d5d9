#pragma once
// The consent SDK's form as the player sees it while the simulated status is "required": a card
// over a dimmed game asking whether the app's partners may use the player's data for ads, with
// Yes and No, each answering the form through ConsentInformation::AnswerForm. Main thread only.

#include "platform/runtime/Engine.h"
#include "platform/runtime/Event.h"

namespace tw {

class ConsentInformation;

class ConsentFormPanel {
 public:
  explicit ConsentFormPanel(Engine& engine) : engine_(engine) {}
  ~ConsentFormPanel();
  ConsentFormPanel(const ConsentFormPanel&) = delete;
  ConsentFormPanel& operator=(const ConsentFormPanel&) = delete;

  // Shows the panel while `consent` has a form up (none: hidden).
  void Update(ConsentInformation* consent);

  bool shown() const;
  // The Yes and No buttons' objects (nullptr before the panel was first built).
  GameObject* yesButton() const { return yes_.Get(); }
  GameObject* noButton() const { return no_.Get(); }

 private:
  void Build();
  void Answer(bool consent);

  Engine& engine_;
  ConsentInformation* consent_ = nullptr;  // the SDK answered to; set while shown
  Ref<GameObject> root_;
  Ref<GameObject> yes_;
  Ref<GameObject> no_;
  ScopedConnection yesTapped_;
  ScopedConnection noTapped_;
};

}  // namespace tw
