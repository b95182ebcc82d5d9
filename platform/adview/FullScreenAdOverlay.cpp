/*
 * Builds the ad's canvas in the constructor and then follows the SDK's reports: Update copies the
 * report, decides on the close button, rewrites the countdown and fits the creative to the screen.
 * Taps go the other way, through the SdkActions callbacks. Closing just sets closing_ and asks the
 * SDK; the objects stay until the overlay's owner destroys it. Times are compared on the clock
 * that shownAt and rewardAt use.
 */
#include "platform/adview/FullScreenAdOverlay.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/adview/AdViewWidgets.h"
#include "platform/device/Application.h"
#include "platform/log/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/ScreenMetrics.h"

namespace tw {

using adview::Place;

namespace {

constexpr Vector2 kReference{1280.0f, 720.0f};
constexpr float kTopStrip = 72.0f;  // reference pixels kept above the creative for the badge and the button
constexpr float kMargin = 24.0f;

const Color kBadge{1.0f, 0.8f, 0.1f, 1.0f};
const Color kCloseFace{0.2f, 0.2f, 0.22f, 0.9f};

bool IsWebLink(const std::string& url) {
  std::string head = url.substr(0, 8);
  for (char& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return head.rfind("http://", 0) == 0 || head.rfind("https://", 0) == 0;
}

// Whole seconds left until `at`, rounded up, never below 1 while any time is left.
int SecondsLeft(double at, double now) { return std::max(1, static_cast<int>(std::ceil(at - now - 1e-9))); }

std::string AdvertiserLine(const AdCreative& creative) {
  // An ad without an advertiser still gets a line, reading "Advertisement"; the headline follows
  // after a dot if there is one.
  std::string line = creative.advertiser.empty() ? std::string("Advertisement") : creative.advertiser;
  if (!creative.headline.empty()) line += "  \u00B7  " + creative.headline;
  return line;
}

}  // namespace

FullScreenAdOverlay::FullScreenAdOverlay(Engine& engine, const ShownFullScreenAd& ad,
                                         std::shared_ptr<Texture2D> creative, SdkActions actions, int sortingOrder,
                                         double closeAfterSeconds)
    : engine_(engine), ad_(ad), actions_(std::move(actions)), closableAt_(ad.shownAt + closeAfterSeconds) {
  GameObject& root = adview::MakeCanvas(engine, "AdView.FullScreenAd", sortingOrder, kReference);
  root_ = &root;
  // Catches taps by default, so those beside the creative do not reach what lies below.
  adview::MakePanel(root, "AdBackdrop", Place::Fill(), Color::black());

  GameObject& picture = adview::MakeBox(root, "AdCreative", Place::At({0.5f, 0.5f}, {}, {480, 320}));
  auto* image = picture.AddComponent<RawImage>();
  if (creative) {
    // The size has to be read before the texture is moved into the image further down. Without a
    // texture both stay 0, and the creative is a grey box that fills the free area.
    pictureWidth_ = creative->width();
    pictureHeight_ = creative->height();
  } else {
    image->color = Color{0.15f, 0.15f, 0.15f, 1.0f};
  }
  image->SetTexture(std::move(creative));
  creative_ = &picture;
  creativeTapped_ = picture.AddComponent<Button>()->Connect([this] { OnCreative(); });

  Image& badge =
      adview::MakePanel(root, "AdBadge", Place::At({0, 1}, {kMargin * 0.7f, -16}, {58, 34}), kBadge, "rounded", false);
  adview::MakeLabel(badge.gameObject(), "Label", Place::Fill(), "Ad", 22, TextAnchor::MiddleCenter, Color::black(),
                    true);
  // Starts at 90, past the badge, which ends at 16.8 + 58 = 74.8.
  Place line{{0, 1}, {0, 1}, {0, 1}, {90, -16}, {720, 34}};
  adview::MakeLabel(root, "AdAdvertiser", line, AdvertiserLine(ad.creative), 20, TextAnchor::MiddleLeft,
                    Color{0.85f, 0.85f, 0.85f, 1.0f});
  // Ends 96 from the right edge, clear of the close button, which reaches 76.8 in from there.
  Place countdown{{1, 1}, {1, 1}, {1, 1}, {-96, -16}, {420, 34}};
  countdown_ =
      &adview::MakeLabel(root, "AdCountdown", countdown, "", 22, TextAnchor::MiddleRight, Color::white(), true);

  // Its lower edge lies 10 + 60 = 70 below the top, inside the strip of 72 kept above the
  // creative.
  Button& close = adview::MakeButton(root, "AdCloseButton", Place::At({1, 1}, {-kMargin * 0.7f, -10}, {60, 60}),
                                     "\u2715", kCloseFace, 30);
  // MakeButton draws a rounded face; this one is to be round.
  close.gameObject().GetComponent<Image>()->sprite = "circle";
  closeButton_ = &close.gameObject();
  closeTapped_ = close.Connect([this] { OnClose(); });
  // Hidden at first. The Update below shows it at once if closeAfterSeconds is 0 or less.
  close.gameObject().SetActive(false);

  LayOutCreative();
  // Taking the moment of showing as now fills the countdown before the SDK's first report. It
  // comes last because it works on the objects made above.
  Update(ad, ad.shownAt);
}

FullScreenAdOverlay::~FullScreenAdOverlay() {
  if (GameObject* root = root_.Get()) engine_.DestroyImmediate(root);
}

void FullScreenAdOverlay::Update(const ShownFullScreenAd& ad, double now) {
  ad_ = ad;
  if (GameObject* close = closeButton_.Get()) {
    // Once a close was asked for, the button stays away whatever the clock says.
    const bool shown = !closing_ && now >= closableAt_;
    if (close->activeSelf() != shown) close->SetActive(shown);
  }
  if (Text* countdown = countdown_.Get()) {
    std::string text;
    // A negative rewardAt means no reward is due, and the text then counts down to the close
    // button. Otherwise the reward text wins, even when the ad can be closed already. With
    // rewardAt 30 and now 27.2 it reads "Reward in 3 s"; past the due time it stays at 1 until the
    // SDK reports the reward as paid.
    if (ad.rewardAt >= 0) {
      text = ad.rewardPaid ? "Reward earned" : "Reward in " + std::to_string(SecondsLeft(ad.rewardAt, now)) + " s";
    } else if (now < closableAt_) {
      text = "Close in " + std::to_string(SecondsLeft(closableAt_, now));
    }
    if (countdown->text != text) countdown->text = std::move(text);
  }
  // Repeated on each update, so the creative follows a change of screen size.
  LayOutCreative();
}

bool FullScreenAdOverlay::closeButtonShown() const {
  GameObject* close = closeButton_.Get();
  return close && close->activeInHierarchy();
}

Rect FullScreenAdOverlay::closeButtonRect() const {
  GameObject* close = closeButton_.Get();
  if (!close) return {};
  const ScreenMetrics& screen = ScreenMetrics::Of(engine_);
  return RectTransform::RectOf(*close, static_cast<float>(screen.width()), static_cast<float>(screen.height()));
}

Rect FullScreenAdOverlay::creativeRect() const {
  GameObject* picture = creative_.Get();
  if (!picture) return {};
  const ScreenMetrics& screen = ScreenMetrics::Of(engine_);
  return RectTransform::RectOf(*picture, static_cast<float>(screen.width()), static_cast<float>(screen.height()));
}

std::string FullScreenAdOverlay::countdownText() const {
  Text* countdown = countdown_.Get();
  return countdown ? countdown->text : std::string();
}

void FullScreenAdOverlay::LayOutCreative() {
  GameObject* root = root_.Get();
  GameObject* picture = creative_.Get();
  if (!root || !picture) return;
  const ScreenMetrics& screen = ScreenMetrics::Of(engine_);
  const float scale = root->GetComponent<Canvas>()->ScaleFactor(static_cast<float>(screen.width()),
                                                                static_cast<float>(screen.height()));
  // Work in reference pixels, as sizeDelta does. The creative is centred, so the top strip is
  // taken off at the bottom too. At 1920 x 1080 and scale 1.5 the free area is 1232 x 576.
  const float width = screen.width() / scale - 2 * kMargin;
  const float height = screen.height() / scale - 2 * kTopStrip;
  Vector2 size{width, height};
  if (pictureWidth_ > 0 && pictureHeight_ > 0) {
    // The smaller ratio fits both ways: a 320 x 480 picture in 1232 x 576 takes min(3.85, 1.2) and
    // becomes 384 x 576.
    const float fit = std::min(width / pictureWidth_, height / pictureHeight_);
    size = {pictureWidth_ * fit, pictureHeight_ * fit};
  }
  auto* rect = picture->GetComponent<RectTransform>();
  if (rect->sizeDelta.x != size.x || rect->sizeDelta.y != size.y) rect->sizeDelta = size;
}

void FullScreenAdOverlay::OnClose() {
  if (closing_) return;
  // Set before the SDK is asked, so a further tap during the call is ignored. It is not reset when
  // the SDK declines, so the close is asked for once in the overlay's life.
  closing_ = true;
  if (GameObject* close = closeButton_.Get()) close->SetActive(false);
  if (!actions_.close || !actions_.close()) {
    // The SDK no longer has the ad up: it leaves with the SDK's next report.
    Log::Info("Ad view: the " + ad_.format + " was already closed");
  }
}

void FullScreenAdOverlay::OnCreative() {
  // A click reaches the SDK once per show, and the link opens once with it.
  if (!actions_.click || !actions_.click()) return;
  const std::string& url = ad_.creative.clickUrl;
  // Checked after the SDK took the click, so a click with an unsuitable link is still counted
  // there, but nothing opens and openedUrl_ keeps its value.
  if (!IsWebLink(url)) {
    Log::Warning("Ad view: the ad's click link is not an http(s) address; not opened");
    return;
  }
  openedUrl_ = url;
  Application::OpenURL(url);
}

}  // namespace tw
