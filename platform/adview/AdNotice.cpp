/*
 * Draws one reusable message card, timed by a clock the caller supplies. Show builds the canvas on
 * first use, then sets the text and the end time; Update hides the card when that time is reached,
 * so both need the same clock.
 */
#include "platform/adview/AdNotice.h"

#include "platform/adview/AdViewWidgets.h"

namespace tw {

using adview::Place;

namespace {
constexpr int kSortingOrder = 34000;  // above everything the SDKs draw
}

AdNotice::~AdNotice() {
  // The canvas is made for this object alone, so it goes with it.
  if (GameObject* root = root_.Get()) engine_.DestroyImmediate(root);
}

void AdNotice::Show(const std::string& text, double now, double seconds) {
  if (!root_) {
    GameObject& root = adview::MakeCanvas(engine_, "AdView.Notice", kSortingOrder, {1280, 720});
    root_ = &root;
    GameObject& card = adview::MakePanel(root, "NoticeCard", Place::At({0.5f, 0}, {0, 90}, {640, 70}),
                                         Color{0.08f, 0.08f, 0.1f, 0.88f}, "rounded", false)
                           .gameObject();
    label_ =
        &adview::MakeLabel(card, "NoticeText", Place::Fill(12), "", 24, TextAnchor::MiddleCenter, Color::white(), true);
  }
  if (Text* label = label_.Get()) label->text = text;
  // Showing again replaces the text and restarts the time: at 10 for 3 seconds, the card hides at
  // the first Update from 13 on.
  until_ = now + seconds;
  if (GameObject* root = root_.Get()) root->SetActive(true);
}

void AdNotice::Update(double now) {
  GameObject* root = root_.Get();
  if (root && root->activeSelf() && now >= until_) root->SetActive(false);
}

bool AdNotice::shown() const {
  GameObject* root = root_.Get();
  return root && root->activeInHierarchy();
}

std::string AdNotice::text() const {
  Text* label = label_.Get();
  return shown() && label ? label->text : std::string();
}

}  // namespace tw
