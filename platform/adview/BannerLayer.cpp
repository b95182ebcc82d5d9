/*
 * Turns the SDKs' banner reports into objects on one canvas. Update first filters the reports into
 * placed_, with rects in screen pixels and the top inset, then grows the pool of slots to at least
 * that length, and last writes entry i of placed_ to slot i and hides the slots left over. Canvas
 * and slots are made when first needed and then reused, with the canvas switched off while there
 * is nothing to draw.
 */
#include "platform/adview/BannerLayer.h"

#include <algorithm>

#include "platform/adview/AdViewWidgets.h"
#include "platform/adview/CreativeTextures.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/ScreenMetrics.h"

namespace tw {

namespace {

constexpr int kSortingOrder = 30000;  // above every canvas of the game, below the full-screen ads

bool Has(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// Puts a box at `rect` (screen pixels, top-left origin) on a canvas laid out in screen pixels.
void PutAt(GameObject& box, const Rect& rect) {
  auto* r = box.GetComponent<RectTransform>();
  // Anchors and pivot are the parent's top-left corner. Anchored positions grow upwards while
  // rects grow downwards, hence the minus: a rect at y = 100 gets the position -100.
  adview::SetPlace(*r, {{0, 1}, {0, 1}, {0, 1}, {rect.x, -rect.y}, {rect.width, rect.height}});
}

}  // namespace

BannerLayer::BannerLayer(Engine& engine) : engine_(engine) {}

BannerLayer::~BannerLayer() {
  if (GameObject* root = root_.Get()) engine_.DestroyImmediate(root);
}

Rect BannerLayer::Place(const std::string& position, float width, float height, float screenWidth, float screenHeight) {
  // The name is searched for its parts, with case. "TopRight" gives ax = 1 and ay = 0, so a 320 x
  // 50 banner on a 1280 x 720 screen lands at x = 960, y = 0. An axis the name says nothing about
  // is centred.
  const float ax = Has(position, "Left") ? 0.0f : Has(position, "Right") ? 1.0f : 0.5f;
  const float ay = Has(position, "Top") ? 0.0f : Has(position, "Bottom") ? 1.0f : 0.5f;
  return Rect{(screenWidth - width) * ax, (screenHeight - height) * ay, width, height};
}

BannerLayer::Slot& BannerLayer::SlotAt(size_t index) {
  // Slots refer to children of the canvas, so when the root is gone they are dropped and built
  // again under the new one.
  if (!root_) {
    root_ = &adview::MakeCanvas(engine_, "AdView.Banners", kSortingOrder, {1280, 720});
    slots_.clear();
  }
  // Asking for the last index makes all the missing slots at once. The returned reference holds
  // until a later call adds a slot, as the vector may then move its elements.
  while (slots_.size() <= index) {
    const std::string name = "Banner" + std::to_string(slots_.size());
    Slot slot;
    slot.background = &adview::MakePanel(*root_, name + "Background", adview::Place{}, Color::black()).gameObject();
    GameObject& creative = adview::MakeBox(*root_, name, adview::Place{});
    creative.AddComponent<RawImage>();
    slot.creative = &creative;
    slots_.push_back(slot);
  }
  return slots_[index];
}

void BannerLayer::Update(const std::vector<ShownBanner>& banners, float density, CreativeTextures& textures) {
  const ScreenMetrics& screen = ScreenMetrics::Of(engine_);
  const float sw = static_cast<float>(screen.width());
  const float sh = static_cast<float>(screen.height());
  placed_.clear();
  topInset_ = 0.0f;
  for (const ShownBanner& b : banners) {
    if (!b.visible || !b.loaded) continue;
    // A reported pixel size wins over the dp size; otherwise 50 dp at a density of 3 becomes 150
    // pixels.
    const float width = b.widthPixels > 0 ? b.widthPixels : b.widthDp * density;
    const float height = b.heightPixels > 0 ? b.heightPixels : b.heightDp * density;
    Placed p{b, Place(b.position, width, height, sw, sh), {}};
    // A clear background leaves p.background empty, and its zero width is what later marks the
    // slot as not tinted.
    if (b.background[3] > 0.0f) {
      const bool centred = !Has(b.position, "Left") && !Has(b.position, "Right");
      p.background = centred ? Rect{0.0f, p.rect.y, sw, p.rect.height} : p.rect;
    }
    // Half a pixel of tolerance counts as touching the top. Banners 100 and 150 pixels high at the
    // top give an inset of 150.
    if (p.rect.y <= 0.5f) topInset_ = std::max(topInset_, p.rect.yMax());
    placed_.push_back(std::move(p));
  }

  // No canvas is made until there is a banner to draw.
  if (placed_.empty() && !root_) return;
  GameObject* root = root_.Get();
  if (!placed_.empty()) {
    SlotAt(placed_.size() - 1);
    // Read again, because SlotAt may just have made the canvas. The resolution is set on each such
    // update, so it follows a change of screen size.
    root = root_.Get();
    root->GetComponent<Canvas>()->referenceResolution = {sw, sh};  // one reference pixel per screen pixel
  }
  if (root && root->activeSelf() != !placed_.empty()) root->SetActive(!placed_.empty());
  // Runs over all slots and not just placed_, so that those of banners now gone are switched off.
  for (size_t i = 0; i < slots_.size(); ++i) {
    GameObject* background = slots_[i].background.Get();
    GameObject* creative = slots_[i].creative.Get();
    if (!background || !creative) continue;
    const bool used = i < placed_.size();
    const bool tinted = used && placed_[i].background.width > 0;
    if (creative->activeSelf() != used) creative->SetActive(used);
    if (background->activeSelf() != tinted) background->SetActive(tinted);
    if (!used) continue;
    const Placed& p = placed_[i];
    PutAt(*creative, p.rect);
    // Asking for the texture also stamps it as used in this frame, which keeps CreativeTextures
    // from dropping it.
    creative->GetComponent<RawImage>()->SetTexture(textures.Get(p.banner.creative.picture));
    if (tinted) {
      PutAt(*background, p.background);
      const auto& c = p.banner.background;
      background->GetComponent<Image>()->color = Color{c[0], c[1], c[2], c[3]};
    }
  }
}

}  // namespace tw
