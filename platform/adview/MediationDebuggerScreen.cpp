/*
 * Shows a mediation report as a full page of text on its own canvas. Update drives everything: it
 * builds the canvas the first time the page is wanted, switches it on and off, and fetches a new
 * report when one is due. Show passes that report through the three static line builders and
 * writes the results to the labels. The canvas and labels are held through Refs that are checked
 * before use, so a destroyed page is rebuilt by the next Update that wants it.
 */
#include "platform/adview/MediationDebuggerScreen.h"

#include "platform/adview/AdViewWidgets.h"

namespace tw {

using adview::Place;

namespace {

constexpr int kSortingOrder = 33000;     // above the ads and the consent form
constexpr double kRefreshSeconds = 0.5;  // real time between reports while open
const Color kPage{0.95f, 0.96f, 0.97f, 1.0f};
const Color kBar{0.13f, 0.34f, 0.60f, 1.0f};
const Color kInk{0.10f, 0.12f, 0.16f, 1.0f};

// Matches the state text exactly, including case. A state in neither list, such as a new status
// word, gets the dark yellow, so new good or bad states must be added here.
std::string StateColour(const std::string& state) {
  if (state == "Ready" || state == "Showing" || state == "Initialized") return "#1E8A3C";
  if (state == "Failed" || state == "Expired" || state == "Not initialized") return "#C0392B";
  return "#7A6A10";
}

// The text is both the key for the colour and the words displayed: "Ready" becomes
// "<color=#1E8A3C>Ready</color>".
std::string Coloured(const std::string& text) { return "<color=" + StateColour(text) + ">" + text + "</color>"; }

}  // namespace

// The labels and button hang under the root, so destroying it removes the whole page. The Close
// handler captures this, so the page must not outlive the screen.
MediationDebuggerScreen::~MediationDebuggerScreen() {
  if (GameObject* root = root_.Get()) engine_.DestroyImmediate(root);
}

std::string MediationDebuggerScreen::SdkLine(const MaxMediationDebuggerReport& r) {
  return "SDK " + r.sdkVersion + "   \u00B7   SDK key " + (r.sdkKey.empty() ? std::string("none") : r.sdkKey) +
         "   \u00B7   " + Coloured(r.initialized ? "Initialized" : "Not initialized");
}

std::string MediationDebuggerScreen::NetworkLines(const MaxMediationDebuggerReport& r) {
  std::string out;
  for (const MaxMediatedNetworkInfo& n : r.networks) {
    out += "<b>" + n.name + "</b>   " + n.adapterClassName + " " + n.adapterVersion + " (SDK " + n.sdkVersion + ")   " +
           Coloured(n.status) + "   fills " + std::to_string(n.fills) + "\n";
  }
  return out.empty() ? "No mediated networks" : out;
}

std::string MediationDebuggerScreen::AdUnitLines(const MaxMediationDebuggerReport& r) {
  std::string out;
  for (const MaxAdUnitInfo& u : r.adUnits) {
    out += "<b>" + u.format + "</b>  " + u.adUnit + "   " + Coloured(u.state) + "   loads " + std::to_string(u.loads) +
           " \u00B7 fills " + std::to_string(u.fills) + " \u00B7 failures " + std::to_string(u.failures) +
           " \u00B7 shows " + std::to_string(u.shows);
    if (!u.lastNetwork.empty()) out += "   last network " + u.lastNetwork;
    // An error adds an indented second line with its name, numeric code and message, so one ad
    // unit can take two lines.
    if (u.lastError) {
      out += "\n      last error " + std::string(MaxErrorCodeName(u.lastError->code)) + " (" +
             std::to_string(static_cast<int>(u.lastError->code)) + ") " + u.lastError->message;
    }
    out += "\n";
  }
  return out.empty() ? "No ad units used yet" : out;
}

// Runs from Update whenever root_ is empty. The labels start blank, and Show fills them.
void MediationDebuggerScreen::Build() {
  GameObject& root = adview::MakeCanvas(engine_, "AdView.MediationDebugger", kSortingOrder, {1280, 720});
  root_ = &root;
  adview::MakePanel(root, "DebuggerPage", Place::Fill(), kPage);
  GameObject& bar = adview::MakePanel(root, "DebuggerBar", {{0, 1}, {1, 1}, {0.5f, 1}, {}, {0, 64}}, kBar).gameObject();
  adview::MakeLabel(bar, "DebuggerTitle", {{0, 0}, {1, 1}, {0, 0.5f}, {24, 0}, {-200, 0}}, "MAX Mediation Debugger", 28,
                    TextAnchor::MiddleLeft, Color::white(), true);
  Button& close = adview::MakeButton(bar, "DebuggerClose", Place::At({1, 0.5f}, {-16, 0}, {140, 46}), "Close",
                                     Color{0.08f, 0.22f, 0.42f, 1.0f}, 22);
  close_ = &close.gameObject();
  // The handler reads onClose_ at the moment of the tap, so it runs the callback given by the
  // latest Update. The page is hidden at once, but if the caller still passes showing as true, the
  // next Update opens it again.
  closeTapped_ = close.Connect([this] {
    if (onClose_) onClose_();
    if (GameObject* r = root_.Get()) r->SetActive(false);
  });
  // Offsets count down from the top of the page: the bar takes 64, this line runs from 76 to 110,
  // the networks heading from 118 to 148 and its list from 150 to 300. Making one taller means
  // moving everything below it.
  sdk_ = &adview::MakeLabel(root, "DebuggerSdk", {{0, 1}, {1, 1}, {0.5f, 1}, {0, -76}, {-48, 34}}, "", 20,
                            TextAnchor::MiddleLeft, kInk);
  adview::MakeLabel(root, "DebuggerNetworksHeading", {{0, 1}, {1, 1}, {0.5f, 1}, {0, -118}, {-48, 30}},
                    "MEDIATED NETWORKS", 18, TextAnchor::MiddleLeft, kBar, true);
  networks_ = &adview::MakeLabel(root, "DebuggerNetworks", {{0, 1}, {1, 1}, {0.5f, 1}, {0, -150}, {-48, 150}}, "", 18,
                                 TextAnchor::UpperLeft, kInk);
  adview::MakeLabel(root, "DebuggerAdUnitsHeading", {{0, 1}, {1, 1}, {0.5f, 1}, {0, -310}, {-48, 30}}, "AD UNITS", 18,
                    TextAnchor::MiddleLeft, kBar, true);
  // The ad-unit list hangs from below its heading down to the page's foot.
  adUnits_ = &adview::MakeLabel(root, "DebuggerAdUnits", {{0, 0}, {1, 1}, {0.5f, 1}, {0, -342}, {-48, -358}}, "", 18,
                                TextAnchor::UpperLeft, kInk);
}

void MediationDebuggerScreen::Show(const MaxMediationDebuggerReport& report) {
  report_ = report;
  if (Text* t = sdk_.Get()) t->text = SdkLine(report);
  if (Text* t = networks_.Get()) t->text = NetworkLines(report);
  if (Text* t = adUnits_.Get()) t->text = AdUnitLines(report);
}

void MediationDebuggerScreen::Update(bool showing, const std::function<MaxMediationDebuggerReport()>& read,
                                     std::function<void()> close, double now) {
  onClose_ = std::move(close);
  if (!showing) {
    if (GameObject* root = root_.Get(); root && root->activeSelf()) root->SetActive(false);
    return;
  }
  // Must be read before Build and SetActive, because either can make shown() true and hide the
  // fact that the page is just opening.
  const bool opening = !shown();
  if (!root_) Build();
  if (GameObject* root = root_.Get(); root && !root->activeSelf()) root->SetActive(true);
  // Opening refreshes at once, whatever nextRefresh_ holds. Opened at 10.0, the page next reads at
  // the first Update from 10.5 on. Without a reader the labels keep their old text.
  if ((opening || now >= nextRefresh_) && read) {
    Show(read());
    nextRefresh_ = now + kRefreshSeconds;
  }
}

// False before the first Build, after hiding and once the canvas is destroyed.
bool MediationDebuggerScreen::shown() const {
  GameObject* root = root_.Get();
  return root && root->activeInHierarchy();
}

// Reads the label itself, so the text remains available while the page is hidden and is empty
// before the first Build.
std::string MediationDebuggerScreen::networksText() const {
  Text* t = networks_.Get();
  return t ? t->text : std::string();
}

std::string MediationDebuggerScreen::adUnitsText() const {
  Text* t = adUnits_.Get();
  return t ? t->text : std::string();
}

}  // namespace tw
