#include "platform/render/Primitives.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <tuple>

#include "platform/math/Mathf.h"
#include "platform/math/Vector2.h"

namespace tw {

namespace {

using Verts = std::vector<Vector3>;
using Tris = std::vector<uint32_t>;

void Quad(Tris& t, uint32_t a, uint32_t b, uint32_t c, uint32_t d) { t.insert(t.end(), {a, b, c, a, c, d}); }

// A closed shape, its corners welded: faces are shaded flat from their own positions, so corners
// that coincide (a box's, a pole's row) need not be repeated, and each is shaded once, not once
// per face that meets there.
std::shared_ptr<Mesh> Closed(Verts v, Tris t) {
  std::map<std::tuple<float, float, float>, uint32_t> index;
  Verts welded;
  std::vector<uint32_t> remap(v.size());
  for (size_t i = 0; i < v.size(); ++i) {
    auto [it, added] = index.emplace(std::tuple{v[i].x, v[i].y, v[i].z}, static_cast<uint32_t>(welded.size()));
    if (added) welded.push_back(v[i]);
    remap[i] = it->second;
  }
  for (uint32_t& corner : t) corner = remap[corner];
  auto mesh = std::make_shared<Mesh>(std::move(welded), std::move(t));
  mesh->SetClosed(true);
  return mesh;
}

// A surface of revolution around y from (radius, y) profile points rising in y; rows of `segments`
// vertices, wound clockwise seen from outside.
std::shared_ptr<Mesh> Lathe(const std::vector<Vector2>& profile, int segments) {
  segments = std::max(3, segments);
  Verts v;
  Tris t;
  for (const Vector2& p : profile) {
    for (int s = 0; s < segments; ++s) {
      float a = 2.0f * Mathf::kPI * s / segments;
      v.push_back({p.x * std::cos(a), p.y, p.x * std::sin(a)});
    }
  }
  // Every triangle costs its set-up, seen or not: beside a row on the axis (a pole, a tip) each
  // quad is one triangle, the other being a line.
  for (size_t r = 0; r + 1 < profile.size(); ++r) {
    const bool lowOnAxis = profile[r].x <= 0.0f, highOnAxis = profile[r + 1].x <= 0.0f;
    for (int s = 0; s < segments; ++s) {
      auto a = static_cast<uint32_t>(r * segments + s);
      auto b = static_cast<uint32_t>(r * segments + (s + 1) % segments);
      if (!highOnAxis) t.insert(t.end(), {a, a + segments, b + segments});
      if (!lowOnAxis) t.insert(t.end(), {a, b + segments, b});
    }
  }
  // Caps where the profile ends off the axis, fans of segments - 2 triangles from the row's first
  // vertex: the first row's faces down, the last row's up.
  auto cap = [&](size_t row, bool up) {
    if (profile[row].x <= 0.0f) return;
    const auto first = static_cast<uint32_t>(row * segments);
    for (int s = 1; s + 1 < segments; ++s) {
      const uint32_t here = first + s, next = first + s + 1;
      t.insert(t.end(), {first, up ? next : here, up ? here : next});
    }
  };
  cap(0, false);
  cap(profile.size() - 1, true);
  return Closed(std::move(v), std::move(t));
}

// Round shapes seen small are drawn with this many sides (see Mesh::lowDetail).
constexpr int kLowDetailSides = 6;

std::shared_ptr<Mesh> WithLowDetail(std::shared_ptr<Mesh> mesh, int sides, const std::function<std::shared_ptr<Mesh>()>& low) {
  if (sides > kLowDetailSides) mesh->SetLowDetail(low());
  return mesh;
}

}  // namespace

std::shared_ptr<Mesh> Primitives::Plane(float width, float depth, int xSegments, int zSegments) {
  xSegments = std::max(1, xSegments);
  zSegments = std::max(1, zSegments);
  Verts v;
  Tris t;
  for (int z = 0; z <= zSegments; ++z) {
    for (int x = 0; x <= xSegments; ++x) {
      v.push_back({width * (static_cast<float>(x) / xSegments - 0.5f), 0.0f,
                   depth * (static_cast<float>(z) / zSegments - 0.5f)});
    }
  }
  uint32_t row = xSegments + 1;
  for (int z = 0; z < zSegments; ++z) {
    for (int x = 0; x < xSegments; ++x) {
      uint32_t a = z * row + x;
      Quad(t, a, a + row, a + row + 1, a + 1);
    }
  }
  return std::make_shared<Mesh>(std::move(v), std::move(t));
}

std::shared_ptr<Mesh> Primitives::Box(Vector3 s) {
  Vector3 h = s * 0.5f;
  // Built face by face; the faces' shared corners are welded by Closed.
  const Vector3 n[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  Verts v;
  Tris t;
  for (const Vector3& f : n) {
    Vector3 u = std::fabs(f.y) > 0.5f ? Vector3{1, 0, 0} : Vector3{0, 1, 0};
    Vector3 w = Vector3::Cross(f, u);
    auto base = static_cast<uint32_t>(v.size());
    for (auto [a, b] : {std::pair{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}}) {
      Vector3 p = f + u * a + w * b;
      v.push_back({p.x * h.x, p.y * h.y, p.z * h.z});
    }
    Quad(t, base, base + 1, base + 2, base + 3);
  }
  return Closed(std::move(v), std::move(t));
}

std::shared_ptr<Mesh> Primitives::Cylinder(float radius, float height, int segments) {
  const std::vector<Vector2> profile{{radius, -height * 0.5f}, {radius, height * 0.5f}};
  return WithLowDetail(Lathe(profile, segments), segments, [&] { return Lathe(profile, kLowDetailSides); });
}

std::shared_ptr<Mesh> Primitives::Cone(float radius, float height, int segments) {
  const std::vector<Vector2> profile{{radius, -height * 0.5f}, {0.0f, height * 0.5f}};
  return WithLowDetail(Lathe(profile, segments), segments, [&] { return Lathe(profile, kLowDetailSides); });
}

std::shared_ptr<Mesh> Primitives::Sphere(float radius, int rings, int segments) {
  rings = std::max(2, rings);
  std::vector<Vector2> profile;
  for (int r = 0; r <= rings; ++r) {
    float a = Mathf::kPI * (static_cast<float>(r) / rings - 0.5f);
    profile.push_back({radius * std::cos(a), radius * std::sin(a)});
  }
  profile.front().x = profile.back().x = 0.0f;
  // Seen small, half the rings as well as fewer sides.
  return WithLowDetail(Lathe(profile, segments), segments,
                       [&] { return Sphere(radius, std::max(3, rings / 2), kLowDetailSides); });
}

std::shared_ptr<Mesh> Primitives::Capsule(float radius, float height, int segments) {
  float straight = std::max(0.0f, height * 0.5f - radius);
  std::vector<Vector2> profile;
  const int cap = 4;
  for (int r = 0; r <= cap; ++r) {
    float a = Mathf::kPI * 0.5f * (static_cast<float>(r) / cap - 1.0f);
    profile.push_back({radius * std::cos(a), -straight + radius * std::sin(a)});
  }
  for (int r = 0; r <= cap; ++r) {
    float a = Mathf::kPI * 0.5f * static_cast<float>(r) / cap;
    profile.push_back({radius * std::cos(a), straight + radius * std::sin(a)});
  }
  profile.front().x = profile.back().x = 0.0f;
  return WithLowDetail(Lathe(profile, segments), segments, [&] { return Lathe(profile, kLowDetailSides); });
}

std::shared_ptr<Mesh> Primitives::Ring(float radius, float tube, int segments, int sides) {
  segments = std::max(3, segments);
  sides = std::max(3, sides);
  Verts v;
  Tris t;
  for (int s = 0; s < segments; ++s) {
    float a = 2.0f * Mathf::kPI * s / segments;
    Vector3 centre{radius * std::cos(a), radius * std::sin(a), 0.0f};
    Vector3 out{std::cos(a), std::sin(a), 0.0f};
    for (int k = 0; k < sides; ++k) {
      float b = 2.0f * Mathf::kPI * k / sides;
      v.push_back(centre + out * (tube * std::cos(b)) + Vector3{0, 0, tube * std::sin(b)});
    }
  }
  for (int s = 0; s < segments; ++s) {
    for (int k = 0; k < sides; ++k) {
      auto a = static_cast<uint32_t>(s * sides + k);
      auto b = static_cast<uint32_t>(s * sides + (k + 1) % sides);
      auto c = static_cast<uint32_t>(((s + 1) % segments) * sides + (k + 1) % sides);
      auto d = static_cast<uint32_t>(((s + 1) % segments) * sides + k);
      Quad(t, a, d, c, b);
    }
  }
  return WithLowDetail(Closed(std::move(v), std::move(t)), sides,
                       [&] { return Ring(radius, tube, std::max(3, segments / 2), std::max(3, sides / 2)); });
}

std::shared_ptr<Mesh> Primitives::Hull(float bowSharpness) {
  // Cross-sections from stern to bow: (z, deck half-width, keel half-width, keel depth).
  struct Section {
    float z, deck, keel, depth;
  };
  float s = Mathf::Clamp01(bowSharpness);
  const Section sections[] = {{-1.0f, 0.42f, 0.30f, -0.18f},
                              {-0.4f, 0.5f, 0.32f, -0.25f},
                              {0.3f, 0.48f, 0.26f, -0.25f},
                              {0.7f, 0.36f - 0.1f * s, 0.12f, -0.2f},
                              {1.0f, 0.02f, 0.0f, 0.05f - 0.15f * s}};
  Verts v;
  Tris t;
  for (const Section& sec : sections) {
    v.push_back({-sec.deck, 0.25f, sec.z});
    v.push_back({sec.deck, 0.25f, sec.z});
    v.push_back({sec.keel, sec.depth, sec.z});
    v.push_back({-sec.keel, sec.depth, sec.z});
  }
  const uint32_t n = sizeof(sections) / sizeof(sections[0]);
  for (uint32_t i = 0; i + 1 < n; ++i) {
    uint32_t a = i * 4, b = (i + 1) * 4;
    for (uint32_t k = 0; k < 4; ++k) Quad(t, a + k, b + k, b + (k + 1) % 4, a + (k + 1) % 4);
  }
  const uint32_t bow = (n - 1) * 4;
  Quad(t, 0, 1, 2, 3);                          // transom, facing aft
  Quad(t, bow + 3, bow + 2, bow + 1, bow + 0);  // bow tip, facing forward
  return Closed(std::move(v), std::move(t));
}

std::shared_ptr<Mesh> Primitives::UnitBox() {
  static auto mesh = Box({1, 1, 1});
  return mesh;
}
std::shared_ptr<Mesh> Primitives::UnitCylinder() {
  static auto mesh = Cylinder(0.5f, 1.0f, 12);
  return mesh;
}
std::shared_ptr<Mesh> Primitives::UnitCone() {
  static auto mesh = Cone(0.5f, 1.0f, 12);
  return mesh;
}
std::shared_ptr<Mesh> Primitives::UnitSphere() {
  static auto mesh = Sphere(0.5f, 8, 12);
  return mesh;
}
std::shared_ptr<Mesh> Primitives::UnitCapsule() {
  static auto mesh = Capsule(0.5f, 2.0f, 12);
  return mesh;
}
std::shared_ptr<Mesh> Primitives::UnitRing() {
  static auto mesh = Ring(1.0f, 0.12f, 24, 8);
  return mesh;
}

}  // namespace tw
