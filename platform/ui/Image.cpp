/*
 * Draws a picture or flat colour as a whole quad, a partial bar, a radial sweep or a nine-slice.
 * Draw first settles the texture, the window of it to show and the rectangle after any aspect
 * fitting; the fill and slice branches then work from those three. Partial fills cut the texture
 * coordinates along with the shape, so the picture is uncovered rather than squeezed.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/runtime/Engine.h"
#include "platform/ui/TextureLibrary.h"
#include "platform/ui/UIDrawList.h"

namespace tw {

TW_REGISTER_COMPONENT(Image);

namespace {

// Nine-slice drawing for the rounded sprite: corners keep their shape on any aspect.
void DrawSliced(UIDrawList& list, const Rect& r, Color c, const std::shared_ptr<Texture2D>& tex, float border) {
  // Capped at half of each side so opposite corners cannot overlap: a 20 by 100 rect with a border
  // of 16 gets 10, leaving the middle column empty.
  float b = std::min({border, r.width * 0.5f, r.height * 0.5f});
  const float xs[4] = {r.x, r.x + b, r.xMax() - b, r.xMax()};
  const float ys[4] = {r.y, r.y + b, r.yMax() - b, r.yMax()};
  // The corners take the outer quarter of the texture on each side, and the same table serves both
  // axes.
  const float us[4] = {0.0f, 0.25f, 0.75f, 1.0f};
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      list.AddQuad(Rect{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]}, c, tex, {us[i], us[j]},
                   {us[i + 1], us[j + 1]});
    }
  }
}

// The point where a ray from the rect's centre leaves the rect.
Vector2 EdgePoint(const Rect& r, Vector2 dir) {
  Vector2 c = r.center();
  // The nearer side wins. In a 200 by 100 rect, direction (0.6, 0.8) gives 166.7 and 62.5, so the
  // point lies (37.5, 50) from the centre. A direction parallel to a side gets a huge distance,
  // which avoids dividing by zero.
  float tx = std::fabs(dir.x) > 1e-6f ? (r.width * 0.5f) / std::fabs(dir.x) : 1e9f;
  float ty = std::fabs(dir.y) > 1e-6f ? (r.height * 0.5f) / std::fabs(dir.y) : 1e9f;
  float t = std::min(tx, ty);
  return c + dir * t;
}

// Texture coordinates of a sprite window: a point 0..1 across the drawn rect maps into [lo, hi].
struct UvWindow {
  Vector2 lo{0.0f, 0.0f};
  Vector2 hi{1.0f, 1.0f};
  Vector2 At(float u, float v) const { return {lo.x + (hi.x - lo.x) * u, lo.y + (hi.y - lo.y) * v}; }
};

void DrawRadial(UIDrawList& list, const Rect& r, Color c, const std::shared_ptr<Texture2D>& tex, const UvWindow& uv,
                float amount, int origin, bool clockwise) {
  // Screen y points down, so the usual rotation formula turns clockwise as seen.
  static const Vector2 kStarts[4] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};  // bottom, right, top, left
  Vector2 start = kStarts[std::clamp(origin, 0, 3)];
  float sweep = 360.0f * amount * (clockwise ? 1.0f : -1.0f);
  // One step per 5 degrees or less: a quarter sweep takes 18 steps, so 19 edge points plus the
  // centre.
  int steps = std::max(2, static_cast<int>(std::ceil(std::fabs(sweep) / 5.0f)));
  // Coordinates come from the vertex's place in the full rect, so the picture stays still while
  // the sweep grows.
  auto vertexAt = [&](Vector2 p) { return UIVertex{p, uv.At((p.x - r.x) / r.width, (p.y - r.y) / r.height), c}; };
  std::vector<UIVertex> fan;
  fan.push_back(vertexAt(r.center()));
  for (int i = 0; i <= steps; ++i) {
    float a = Mathf::kDeg2Rad * sweep * static_cast<float>(i) / static_cast<float>(steps);
    // Starting at the bottom (0, 1), a turn of 90 degrees gives (-1, 0), the left side, which is
    // clockwise on screen.
    Vector2 d{start.x * std::cos(a) - start.y * std::sin(a), start.x * std::sin(a) + start.y * std::cos(a)};
    fan.push_back(vertexAt(EdgePoint(r, d)));
  }
  list.AddFan(fan, tex);
}

}  // namespace

// A sprite set by code takes precedence over the name; with neither, null means a flat colour.
std::shared_ptr<Texture2D> Image::ResolvedTexture() const {
  if (loadedSprite_) return loadedSprite_->texture();
  if (sprite.empty()) return nullptr;
  return TextureLibrary::Of(engine()).Find(sprite);
}

void Image::Draw(UIDrawList& list, const Rect& rectIn) const {
  Rect rect = rectIn;
  Color c = drawColor();
  std::shared_ptr<Texture2D> tex = ResolvedTexture();
  // A sprite set by code shows only its window of the texture.
  UvWindow uv;
  Vector2 picture = tex ? Vector2{static_cast<float>(tex->width()), static_cast<float>(tex->height())} : Vector2{};
  if (loadedSprite_) {
    uv = UvWindow{loadedSprite_->uvMin(), loadedSprite_->uvMax()};
    // Aspect fitting goes by the window's size, not that of the whole texture.
    picture = loadedSprite_->rect().size();
  }
  if (preserveAspect && tex && picture.x > 0 && picture.y > 0 && rect.width > 0 && rect.height > 0) {
    float aspect = picture.x / picture.y;
    // The rect is wider than the picture, so the width shrinks and is centred: a square picture in
    // a 200 by 100 rect becomes 100 wide, moved right by 50.
    if (rect.width / rect.height > aspect) {
      float w = rect.height * aspect;
      rect = Rect{rect.x + (rect.width - w) * 0.5f, rect.y, w, rect.height};
    } else {
      float h = rect.width / aspect;
      rect = Rect{rect.x, rect.y + (rect.height - h) * 0.5f, rect.width, h};
    }
  }
  if (type == ImageType::Filled) {
    float amount = Mathf::Clamp01(fillAmount);
    if (amount <= 0.0f) return;
    switch (fillMethod) {
      case FillMethod::Horizontal: {
        float w = rect.width * amount;
        // At 0.25 from the right, the quad covers the right quarter and shows the texture from
        // 0.75 to 1.
        if (fillOrigin == 1)
          list.AddQuad(Rect{rect.xMax() - w, rect.y, w, rect.height}, c, tex, uv.At(1 - amount, 0), uv.At(1, 1));
        else list.AddQuad(Rect{rect.x, rect.y, w, rect.height}, c, tex, uv.At(0, 0), uv.At(amount, 1));
        return;
      }
      case FillMethod::Vertical: {
        float h = rect.height * amount;
        // Screen y grows downwards, so filling from the top starts at rect.y, and filling from the
        // bottom has to start at yMax() - h.
        if (fillOrigin == 1) list.AddQuad(Rect{rect.x, rect.y, rect.width, h}, c, tex, uv.At(0, 0), uv.At(1, amount));
        else list.AddQuad(Rect{rect.x, rect.yMax() - h, rect.width, h}, c, tex, uv.At(0, 1 - amount), uv.At(1, 1));
        return;
      }
      default:
        // A complete sweep needs no fan, so it leaves the switch and is drawn whole below.
        if (amount >= 1.0f) break;
        DrawRadial(list, rect, c, tex, uv, amount, fillOrigin, fillClockwise);
        return;
    }
  }
  if (!loadedSprite_ && sprite == "rounded" && tex == TextureLibrary::Of(engine()).Find("rounded")) {
    // The border follows the list's scale, so at a scale of 2 it is 32 pixels before DrawSliced
    // caps it.
    DrawSliced(list, rect, c, tex, 16.0f * list.scale());
    return;
  }
  list.AddQuad(rect, c, tex, uv.lo, uv.hi);
}

}  // namespace tw
