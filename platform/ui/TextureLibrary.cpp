/*
 * Keeps textures by name and builds a fixed set of white shapes on first use. Find looks in the
 * map first, then MakeSprite picks a coverage function and FromCoverage turns it into pixels.
 * Shapes come either from signed distances, which Coverage softens at the edge, or from polygons
 * sampled by PolygonCoverage. The result is stored, so later calls share the same texture.
 */
#include "platform/ui/TextureLibrary.h"

#include <cmath>
#include <functional>

#include "platform/math/Mathf.h"

namespace tw {

namespace {

// Height of each built-in sprite in pixels; the shape coordinates below are written for this size.
constexpr int kSpriteSize = 64;

// Coverage from a signed distance (negative inside), one pixel of antialiasing.
float Coverage(float distance) { return Mathf::Clamp01(0.5f - distance); }

// A white sprite `width` pixels wide (kSpriteSize high) whose alpha is the coverage.
std::shared_ptr<Texture2D> FromCoverage(const std::function<float(float, float)>& coverage, int width = kSpriteSize) {
  auto tex = std::make_shared<Texture2D>(width, kSpriteSize);
  std::vector<uint8_t> px(static_cast<size_t>(width) * kSpriteSize * 4);
  for (int y = 0; y < kSpriteSize; ++y) {
    for (int x = 0; x < width; ++x) {
      // Coverage is taken at pixel centres, hence the half-pixel offsets.
      float a = Mathf::Clamp01(coverage(x + 0.5f, y + 0.5f));
      uint8_t* p = &px[(static_cast<size_t>(y) * width + x) * 4];
      // RGB stays white even where alpha is 0, so a tint sets the colour and filtering brings in
      // no dark edge.
      p[0] = p[1] = p[2] = 255;
      p[3] = static_cast<uint8_t>(a * 255.0f + 0.5f);
    }
  }
  tex->SetPixels(width, kSpriteSize, std::move(px));
  return tex;
}

// The five-pointed star centred in the sprite's square.
std::vector<Vector2> StarPolygon() {
  const float half = kSpriteSize * 0.5f;
  std::vector<Vector2> poly;
  for (int i = 0; i < 10; ++i) {
    // Even corners are the tips and odd ones the notches. Starting at -90 degrees puts the first
    // tip at the top, (32, 4), because y grows downwards.
    float r = (i % 2 == 0) ? 30.0f : 12.5f;
    float a = Mathf::kDeg2Rad * (-90.0f + 36.0f * i);
    // The shift of 2 evens out the margins, as the lower tips reach only to about y 58.3.
    poly.push_back({half + r * std::cos(a), half + 2.0f + r * std::sin(a)});
  }
  return poly;
}

// Signed distance to a square with rounded corners, found by shrinking the box by radius and
// subtracting it at the end. With half 32 and radius 16, the middle of an edge gives 0 and the
// centre gives -32.
float RoundedBoxDistance(float x, float y, float half, float radius) {
  float qx = std::fabs(x - half) - (half - radius);
  float qy = std::fabs(y - half) - (half - radius);
  float outside = std::sqrt(std::max(qx, 0.0f) * std::max(qx, 0.0f) + std::max(qy, 0.0f) * std::max(qy, 0.0f));
  return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

// Whether (x, y) lies inside the polygon (even-odd rule).
bool InPolygon(float x, float y, const std::vector<Vector2>& poly) {
  bool inside = false;
  // j trails i and starts at the last corner, which closes the outline.
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    // Only edges that cross the height of y count, which also keeps horizontal edges from dividing
    // by zero.
    if ((poly[i].y > y) != (poly[j].y > y) &&
        x < (poly[j].x - poly[i].x) * (y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x) {
      inside = !inside;
    }
  }
  return inside;
}

// Polygon coverage by 4 x 4 supersampling: good enough edges for the small icon sprites.
float PolygonCoverage(float x, float y, const std::vector<Vector2>& poly) {
  int hits = 0;
  for (int sy = 0; sy < 4; ++sy) {
    for (int sx = 0; sx < 4; ++sx) {
      // (x, y) is a pixel centre, so the samples lie 0.375 and 0.125 to either side of it.
      if (InPolygon(x - 0.5f + (sx + 0.5f) / 4.0f, y - 0.5f + (sy + 0.5f) / 4.0f, poly)) ++hits;
    }
  }
  return hits / 16.0f;
}

// Builds the shape for a name, or returns null for an unknown one. The names must match those in
// IsProceduralSprite.
std::shared_ptr<Texture2D> MakeSprite(const std::string& name) {
  const float half = kSpriteSize * 0.5f;
  if (name == "white") {
    return FromCoverage([](float, float) { return 1.0f; });
  }
  if (name == "rounded") {
    return FromCoverage([half](float x, float y) { return Coverage(RoundedBoxDistance(x, y, half, 16.0f)); });
  }
  if (name == "circle") {
    return FromCoverage([half](float x, float y) {
      // Radius 31 leaves one pixel of margin for the soft edge.
      return Coverage(std::sqrt((x - half) * (x - half) + (y - half) * (y - half)) - (half - 1.0f));
    });
  }
  if (name == "ring") {
    return FromCoverage([half](float x, float y) {
      float d = std::sqrt((x - half) * (x - half) + (y - half) * (y - half));
      // A band 5 pixels to each side of radius 26, so from 21 to 31.
      return Coverage(std::fabs(d - (half - 6.0f)) - 5.0f);
    });
  }
  if (name == "fish") {
    // A fish side on, facing left: an oval body, a forked tail, an eye left open.
    const std::vector<Vector2> tail = {{40, 32}, {60, 16}, {54, 32}, {60, 48}};
    return FromCoverage([tail](float x, float y) {
      // Equals 1 on the oval's edge; multiplying by 13 below turns it into a pixel distance along
      // the short axis.
      const float body = std::sqrt((x - 24) * (x - 24) / (21.0f * 21.0f) + (y - 32) * (y - 32) / (13.0f * 13.0f));
      const float eye = std::sqrt((x - 13) * (x - 13) + (y - 29) * (y - 29));
      if (eye < 2.5f) return 0.0f;
      // The larger coverage joins body and tail without adding up where they overlap.
      return std::max(Coverage((body - 1.0f) * 13.0f), PolygonCoverage(x, y, tail));
    });
  }
  if (name == "gradient") {
    // Opaque at the top, fading to almost clear in the bottom row.
    return FromCoverage([](float, float y) { return 1.0f - y / kSpriteSize; });
  }
  std::vector<Vector2> poly;
  if (name == "arrow") {
    poly = {{8, 26}, {36, 26}, {36, 12}, {58, 32}, {36, 52}, {36, 38}, {8, 38}};
  } else if (name == "star") {
    poly = StarPolygon();
  } else if (name == "stars") {
    // Five stars in a row (a rating strip, drawn partly filled from the left).
    const std::vector<Vector2> star = StarPolygon();
    // The remainder repeats one star in each 64 pixel cell: x 70.5 samples it at 6.5.
    return FromCoverage(
        [star](float x, float y) { return PolygonCoverage(std::fmod(x, static_cast<float>(kSpriteSize)), y, star); },
        5 * kSpriteSize);
  } else if (name == "check") {
    poly = {{8, 34}, {16, 26}, {26, 36}, {50, 12}, {58, 20}, {26, 52}};
  } else {
    return nullptr;
  }
  return FromCoverage([poly](float x, float y) { return PolygonCoverage(x, y, poly); });
}

}  // namespace

// A name listed here but not handled by MakeSprite would make Find store a null texture.
bool TextureLibrary::IsProceduralSprite(const std::string& name) {
  static const char* const kNames[] = {"white", "rounded", "circle", "ring",  "gradient",
                                       "arrow", "star",    "stars",  "check", "fish"};
  for (const char* n : kNames) {
    if (name == n) return true;
  }
  return false;
}

// A null texture removes the entry. For a built-in name, the next Find then builds the shape anew.
void TextureLibrary::Set(const std::string& key, std::shared_ptr<Texture2D> texture) {
  if (!texture) {
    textures_.erase(key);
    return;
  }
  textures_[key] = std::move(texture);
}

std::shared_ptr<Texture2D> TextureLibrary::Find(const std::string& key) {
  // Checked first, so a texture stored through Set replaces the built-in shape of the same name.
  if (auto it = textures_.find(key); it != textures_.end()) return it->second;
  // Unknown names are not stored, so a texture set later under that name is found.
  if (!IsProceduralSprite(key)) return nullptr;
  auto sprite = MakeSprite(key);
  textures_[key] = sprite;
  return sprite;
}

}  // namespace tw
