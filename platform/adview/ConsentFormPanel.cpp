/*
 * Shows the consent form while the SDK has one up and passes the answer back. Update drives it: it
 * remembers the SDK while the form shows, builds the objects once and afterwards switches the root
 * on and off. Taps end in Answer, which calls the remembered SDK. That is a plain pointer, so
 * Update has to run with another value before the SDK object goes away.
 */
#include "platform/adview/ConsentFormPanel.h"

#include "platform/adview/AdViewWidgets.h"
#include "platform/runtime/Settings.h"
#include "platform/sdk/ConsentInformation.h"

namespace tw {

using adview::Place;

namespace {
constexpr int kSortingOrder = 32000;  // above the ads: the form comes first
const Color kCard{0.97f, 0.97f, 0.98f, 1.0f};
const Color kInk{0.12f, 0.14f, 0.18f, 1.0f};
const Color kYes{0.10f, 0.45f, 0.85f, 1.0f};
const Color kNo{0.45f, 0.48f, 0.52f, 1.0f};
}  // namespace

ConsentFormPanel::~ConsentFormPanel() {
  if (GameObject* root = root_.Get()) engine_.DestroyImmediate(root);
}

void ConsentFormPanel::Build() {
  GameObject& root = adview::MakeCanvas(engine_, "AdView.ConsentForm", kSortingOrder, {1280, 720});
  root_ = &root;
  // Covers the whole canvas and catches taps by default, so what lies below gets none while the
  // form is up.
  adview::MakePanel(root, "ConsentDim", Place::Fill(), Color{0, 0, 0, 0.6f});
  GameObject& card =
      adview::MakePanel(root, "ConsentCard", Place::At({0.5f, 0.5f}, {}, {760, 440}), kCard, "rounded").gameObject();
  const std::string app = engine_.settings().GetString("app.name", "Tidewater");
  // Stretched along the card's top edge: 760 - 60 = 700 wide and 56 high, starting 28 below the
  // top.
  adview::MakeLabel(card, "ConsentHeading", {{0, 1}, {1, 1}, {0.5f, 1}, {0, -28}, {-60, 56}},
                    app + " asks for your consent to use your personal data to:", 26, TextAnchor::MiddleCenter, kInk,
                    true);
  // Stretched both ways: 680 wide and 240 high. Raised by 10, it starts 90 below the card's top,
  // just under the heading, which ends at 84.
  adview::MakeLabel(card, "ConsentBody", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 10}, {-80, -200}},
                    "\u2022 Store and/or access information on a device\n"
                    "\u2022 Show personalised ads and content, measure ads and content\n"
                    "\u2022 Understand audiences and develop and improve services\n\n"
                    "Your personal data will be processed and information from your device (cookies, unique "
                    "identifiers and other device data) may be stored by, accessed by and shared with our ad partners.",
                    20, TextAnchor::UpperLeft, kInk);
  // Two buttons 260 wide, centred 150 to either side of the middle, leave a gap of 40.
  Button& yes = adview::MakeButton(card, "ConsentFormYes", Place::At({0.5f, 0}, {-150, 60}, {260, 64}), "Yes", kYes);
  Button& no = adview::MakeButton(card, "ConsentFormNo", Place::At({0.5f, 0}, {150, 60}, {260, 64}), "No", kNo);
  yes_ = &yes.gameObject();
  no_ = &no.gameObject();
  yesTapped_ = yes.Connect([this] { Answer(true); });
  noTapped_ = no.Connect([this] { Answer(false); });
}

void ConsentFormPanel::Update(ConsentInformation* consent) {
  const bool show = consent && consent->formShowing();
  consent_ = show ? consent : nullptr;
  // Tests the root itself and not a flag, so the panel is built again if its canvas was destroyed.
  if (show && !root_) Build();
  if (GameObject* root = root_.Get(); root && root->activeSelf() != show) root->SetActive(show);
}

bool ConsentFormPanel::shown() const {
  GameObject* root = root_.Get();
  return root && root->activeInHierarchy();
}

void ConsentFormPanel::Answer(bool consent) {
  // The first tap counts; a second one before the next Update finds no SDK and does nothing.
  if (!consent_) return;
  ConsentInformation* sdk = consent_;
  // Cleared before the call, so that an answer arriving while AnswerForm runs is ignored.
  consent_ = nullptr;
  sdk->AnswerForm(consent);
  // Hides the form at once. The next Update shows it again if the SDK still reports a form.
  if (GameObject* root = root_.Get()) root->SetActive(false);
}

}  // namespace tw
