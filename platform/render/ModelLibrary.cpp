/*
 * Turns model names into low-poly models put together from primitive meshes. Two static tables map
 * each name to a function that appends coloured, placed parts to a list, and small helpers supply
 * the groups of parts that several models share. Find runs a name's function at its first request,
 * measures the parts and keeps the finished model, so that later requests share one copy. Boats,
 * fish and machines face +z, which a new model should keep to.
 */
#include "platform/render/ModelLibrary.h"

#include <functional>
#include <map>

#include "platform/math/Quaternion.h"
#include "platform/render/Primitives.h"

namespace tw {

namespace {

using Builder = std::function<void(std::vector<ModelPart>&)>;

// A string that FromHex can't read gives white and no error, so a mistyped colour shows up as a
// white part.
Color Hex(const char* hex) { return Color::FromHex(hex).value_or(Color::white()); }

// Holds a reference to the caller's list, so that a temporary Parts(p) writes straight into the
// model and calls can be chained. The list must outlive it, and parts keep the order in which they
// are added.
struct Parts {
  std::vector<ModelPart>& out;
  Parts& Add(const std::shared_ptr<Mesh>& mesh, Vector3 pos, Vector3 scale, const char* color, bool tinted = false,
             Vector3 euler = {}) {
    // TRS applies the scale first, then the turn, then the move, so `scale` runs along the mesh's
    // own axes and not the model's. A cylinder with scale {1.5, 0.4, 1.5} turned 90 degrees about
    // z ends up 0.4 wide along x.
    out.push_back(ModelPart{mesh, Matrix4x4::TRS(pos, Quaternion::Euler(euler), scale), Hex(color), tinted});
    return *this;
  }
};

// The hull and deck that each boat model starts from; the hull is a boat's one tinted part. The
// deck follows from the same length and width, a little narrower and shorter: length 4.2 and width
// 1.6 give a hull scale of {1.6, 1, 2.1} and a deck of 1.536 by 3.36.
void Boat(std::vector<ModelPart>& p, float length, float width, float sharpness, const char* hull) {
  Parts(p)
      .Add(Primitives::Hull(sharpness), {0, 0.25f, 0}, {width, 1.0f, length * 0.5f}, hull, true)
      .Add(Primitives::UnitBox(), {0, 0.52f, 0}, {width * 0.96f, 0.04f, length * 0.8f}, "#C9A46B");
}

// Every size and offset is a multiple of `length`, so one number sets the whole fish and its
// proportions hold. At length 1.2 the body is 0.384 wide, 0.456 high and 1.2 long, and the eyes
// sit at x 0.144 and -0.144. The tail is a cone laid along z, which makes its y scale its length
// and its z scale its height.
void Fish(std::vector<ModelPart>& p, float length, const char* body, const char* belly, const char* fin) {
  Parts(p)
      .Add(Primitives::UnitSphere(), {0, 0, 0}, {length * 0.32f, length * 0.38f, length}, body, true)
      .Add(Primitives::UnitSphere(), {0, -length * 0.08f, 0.05f * length},
           {length * 0.26f, length * 0.24f, length * 0.8f}, belly)
      .Add(Primitives::UnitCone(), {0, 0, -length * 0.55f}, {length * 0.08f, length * 0.35f, length * 0.45f}, fin,
           false, {-90, 0, 0})
      .Add(Primitives::UnitCone(), {0, length * 0.2f, -0.05f * length}, {length * 0.05f, length * 0.22f, length * 0.3f},
           fin)
      .Add(Primitives::UnitSphere(), {length * 0.12f, length * 0.06f, length * 0.36f},
           {length * 0.06f, length * 0.06f, length * 0.06f}, "#111111")
      .Add(Primitives::UnitSphere(), {-length * 0.12f, length * 0.06f, length * 0.36f},
           {length * 0.06f, length * 0.06f, length * 0.06f}, "#111111");
}

// The general models. The table is built once, at the first call, and a key listed twice would
// keep its first entry without a warning. Each function only appends, so it can call Boat or Fish
// and then add its own details.
const std::map<std::string, Builder>& Builders() {
  static const std::map<std::string, Builder> builders = {
      {"cube",
       [](auto& p) {
         Parts(p).Add(Primitives::UnitBox(), {}, {1, 1, 1}, "#FFFFFF", true);
       }},
      {"sphere",
       [](auto& p) {
         Parts(p).Add(Primitives::UnitSphere(), {}, {1, 1, 1}, "#FFFFFF", true);
       }},
      {"cylinder",
       [](auto& p) {
         Parts(p).Add(Primitives::UnitCylinder(), {}, {1, 2, 1}, "#FFFFFF", true);
       }},
      {"capsule",
       [](auto& p) {
         Parts(p).Add(Primitives::UnitCapsule(), {}, {1, 1, 1}, "#FFFFFF", true);
       }},
      {"cone",
       [](auto& p) {
         Parts(p).Add(Primitives::UnitCone(), {}, {1, 1, 1}, "#FFFFFF", true);
       }},
      {"plane",
       [](auto& p) {
         Parts(p).Add(Primitives::Plane(10, 10, 10, 10), {}, {1, 1, 1}, "#FFFFFF", true);
       }},
      {"quad",
       [](auto& p) {
         Parts(p).Add(Primitives::Plane(1, 1, 1, 1), {}, {1, 1, 1}, "#FFFFFF", true, {-90, 0, 0});
       }},
      {"ring",
       [](auto& p) {
         Parts(p).Add(Primitives::UnitRing(), {}, {1, 1, 1}, "#FFD23A", true);
       }},
      {"boat_speed",
       [](auto& p) {
         Boat(p, 4.2f, 1.6f, 1.0f, "#F2F2F2");
         Parts(p)
             .Add(Primitives::UnitBox(), {0, 0.3f, 0}, {1.62f, 0.12f, 3.4f}, "#D8322E")
             .Add(Primitives::UnitBox(), {0, 0.8f, 0.3f}, {1.1f, 0.45f, 0.8f}, "#2B4C7E", false, {-20, 0, 0})
             .Add(Primitives::UnitBox(), {0, 0.75f, -0.7f}, {1.2f, 0.3f, 0.6f}, "#3A3A3A")
             .Add(Primitives::UnitCylinder(), {0, 0.4f, -2.15f}, {0.3f, 0.6f, 0.3f}, "#222222");
       }},
      {"boat_fishing",
       [](auto& p) {
         Boat(p, 5.0f, 2.0f, 0.5f, "#2F6FB0");
         // The cabin is 1.6 deep about z -0.6, so its front is at 0.2. The window, 0.05 deep at
         // 0.22, reaches from 0.195 to 0.245: sunk into the wall at the back, clear of it at the
         // front. Move the two together.
         Parts(p)
             .Add(Primitives::UnitBox(), {0, 1.2f, -0.6f}, {1.4f, 1.2f, 1.6f}, "#F4F1E8")
             .Add(Primitives::UnitBox(), {0, 1.35f, 0.22f}, {1.2f, 0.45f, 0.05f}, "#6FB7E0")
             .Add(Primitives::UnitBox(), {0, 1.85f, -0.6f}, {1.6f, 0.1f, 1.8f}, "#B23A2E")
             .Add(Primitives::UnitCylinder(), {0, 2.6f, -0.9f}, {0.08f, 1.6f, 0.08f}, "#8A8A8A")
             .Add(Primitives::UnitBox(), {0, 0.7f, 1.6f}, {1.3f, 0.3f, 0.6f}, "#E0C080");
       }},
      {"boat_sail",
       [](auto& p) {
         Boat(p, 3.6f, 1.3f, 0.8f, "#FFFFFF");
         Parts(p)
             .Add(Primitives::UnitCylinder(), {0, 2.0f, 0.2f}, {0.08f, 3.4f, 0.08f}, "#6B4A2B")
             .Add(Primitives::UnitCone(), {0, 2.1f, -0.35f}, {0.05f, 3.0f, 1.1f}, "#F8F4E3", false, {0, 0, 0});
       }},
      {"boat_traffic",
       [](auto& p) {
         Boat(p, 4.6f, 1.8f, 0.6f, "#E0A030");
         Parts(p)
             .Add(Primitives::UnitBox(), {0, 0.9f, -0.3f}, {1.3f, 0.7f, 1.4f}, "#FFFFFF")
             .Add(Primitives::UnitBox(), {0, 1.0f, 0.42f}, {1.1f, 0.3f, 0.05f}, "#5AA0D0");
       }},
      {"boat_tug",
       [](auto& p) {
         Boat(p, 5.5f, 2.4f, 0.2f, "#B3261E");
         // Half the hull's width is 1.2, so the two rings, mirrored at x 1.25 and -1.25, hang at
         // its sides. A change of width has to move them too.
         Parts(p)
             .Add(Primitives::UnitBox(), {0, 1.3f, 0.2f}, {1.8f, 1.4f, 2.0f}, "#F5F5F5")
             .Add(Primitives::UnitCylinder(), {0, 2.4f, -0.5f}, {0.5f, 1.2f, 0.5f}, "#222222")
             .Add(Primitives::UnitRing(), {1.25f, 0.7f, 0}, {0.3f, 0.3f, 0.3f}, "#333333", false, {0, 90, 0})
             .Add(Primitives::UnitRing(), {-1.25f, 0.7f, 0}, {0.3f, 0.3f, 0.3f}, "#333333", false, {0, 90, 0});
       }},
      {"fisherman",
       [](auto& p) {
         Parts(p)
             .Add(Primitives::UnitCapsule(), {0, 0.9f, 0}, {0.5f, 0.45f, 0.35f}, "#E8A33D", true)
             .Add(Primitives::UnitSphere(), {0, 1.6f, 0}, {0.32f, 0.34f, 0.32f}, "#F1C7A0")
             .Add(Primitives::UnitCylinder(), {0, 1.8f, 0}, {0.42f, 0.06f, 0.42f}, "#F2D24B")
             .Add(Primitives::UnitCylinder(), {0, 1.88f, 0}, {0.26f, 0.16f, 0.26f}, "#F2D24B")
             .Add(Primitives::UnitCylinder(), {0.14f, 0.35f, 0}, {0.16f, 0.35f, 0.16f}, "#2C3E64")
             .Add(Primitives::UnitCylinder(), {-0.14f, 0.35f, 0}, {0.16f, 0.35f, 0.16f}, "#2C3E64")
             .Add(Primitives::UnitCylinder(), {0.3f, 1.05f, 0.2f}, {0.12f, 0.28f, 0.12f}, "#E8A33D", false,
                  {-60, 0, 0});
       }},
      {"rod",
       [](auto& p) {
         Parts(p)
             .Add(Primitives::UnitCylinder(), {0, 1.2f, 0}, {0.05f, 1.2f, 0.05f}, "#5B3A1E", true)
             .Add(Primitives::UnitCylinder(), {0, 0.3f, 0}, {0.1f, 0.3f, 0.1f}, "#222222")
             .Add(Primitives::UnitCylinder(), {0.06f, 0.45f, 0}, {0.12f, 0.05f, 0.12f}, "#AAAAAA", false, {0, 0, 90});
       }},
      {"fish_tuna", [](auto& p) { Fish(p, 1.2f, "#2E4E7A", "#C8D3DE", "#F2C530"); }},
      {"fish_salmon", [](auto& p) { Fish(p, 1.0f, "#C7765F", "#F1C1A8", "#8E4A3A"); }},
      {"fish_cod", [](auto& p) { Fish(p, 0.8f, "#8C8A5A", "#E8E4C8", "#6E6C46"); }},
      {"fish_gold", [](auto& p) { Fish(p, 0.5f, "#F2A31B", "#FFD36B", "#E8711B"); }},
      {"fish_shark",
       [](auto& p) {
         Fish(p, 2.4f, "#6E7B87", "#E6E9EC", "#5C6873");
         Parts(p).Add(Primitives::UnitCone(), {0, 0.7f, 0}, {0.08f, 0.7f, 0.6f}, "#5C6873");
       }},
      {"island",
       [](auto& p) {
         Parts(p)
             .Add(Primitives::Cylinder(0.5f, 1.0f, 10), {0, -0.2f, 0}, {14, 1.2f, 11}, "#E9D8A6", true)
             .Add(Primitives::Cone(0.5f, 1.0f, 9), {0.5f, 1.4f, 0.3f}, {9, 3.4f, 7}, "#5E9E4A")
             .Add(Primitives::Cone(0.5f, 1.0f, 7), {-2.5f, 1.0f, -1.2f}, {5, 2.4f, 4}, "#6DAE52")
             .Add(Primitives::UnitSphere(), {3.5f, 0.5f, 2.5f}, {1.6f, 1.0f, 1.4f}, "#8D8F8E");
       }},
      {"palm",
       [](auto& p) {
         Parts(p).Add(Primitives::UnitCylinder(), {0, 1.5f, 0}, {0.25f, 3.0f, 0.25f}, "#8A6236", true, {0, 0, 6});
         // 72 degrees is a fifth of a full turn, so the five leaves point to 0, 72, 144, 216 and
         // 288. Another count needs 360 divided by that count.
         for (int i = 0; i < 5; ++i) {
           Parts(p).Add(Primitives::UnitBox(), {0, 3.0f, 0}, {0.35f, 0.05f, 2.0f}, "#3F8F3A", false,
                        {20, 72.0f * i, 0});
         }
       }},
      {"tree",
       [](auto& p) {
         Parts(p)
             .Add(Primitives::UnitCylinder(), {0, 0.6f, 0}, {0.3f, 1.2f, 0.3f}, "#7A5230")
             .Add(Primitives::Cone(0.5f, 1.0f, 7), {0, 2.0f, 0}, {1.8f, 2.2f, 1.8f}, "#3E8E41", true);
       }},
      {"rock",
       [](auto& p) {
         Parts(p).Add(Primitives::Sphere(0.5f, 4, 6), {0, 0.3f, 0}, {1.4f, 0.9f, 1.1f}, "#8E8F8C", true);
       }},
      {"pier",
       [](auto& p) {
         Parts(p).Add(Primitives::UnitBox(), {0, 1.0f, 0}, {2.4f, 0.2f, 10}, "#A67C52", true);
         for (int i = 0; i < 5; ++i) {
           // Five pairs of posts at z -4.5, -2.25, 0, 2.25 and 4.5, which leaves half a unit of
           // the 10-unit deck beyond each end pair.
           float z = -4.5f + 2.25f * i;
           Parts(p)
               .Add(Primitives::UnitCylinder(), {1.1f, 0.0f, z}, {0.25f, 2.2f, 0.25f}, "#6B4A2B")
               .Add(Primitives::UnitCylinder(), {-1.1f, 0.0f, z}, {0.25f, 2.2f, 0.25f}, "#6B4A2B");
         }
       }},
      {"buoy",
       [](auto& p) {
         Parts(p)
             .Add(Primitives::UnitCylinder(), {0, 0.3f, 0}, {0.6f, 0.6f, 0.6f}, "#E53935", true)
             .Add(Primitives::UnitCylinder(), {0, 0.7f, 0}, {0.45f, 0.2f, 0.45f}, "#FFFFFF")
             .Add(Primitives::UnitCone(), {0, 1.05f, 0}, {0.35f, 0.5f, 0.35f}, "#E53935");
       }},
      {"lighthouse",
       [](auto& p) {
         Parts(p)
             .Add(Primitives::Cone(0.5f, 1.0f, 12), {0, 3.0f, 0}, {2.0f, 9.0f, 2.0f}, "#F5F5F5", true)
             .Add(Primitives::UnitCylinder(), {0, 2.0f, 0}, {1.6f, 0.8f, 1.6f}, "#D32F2F")
             .Add(Primitives::UnitCylinder(), {0, 4.5f, 0}, {1.1f, 0.8f, 1.1f}, "#D32F2F")
             .Add(Primitives::UnitCylinder(), {0, 6.3f, 0}, {0.9f, 0.8f, 0.9f}, "#FFF59D")
             .Add(Primitives::UnitCone(), {0, 7.1f, 0}, {1.1f, 0.8f, 1.1f}, "#B71C1C");
       }},
      {"house",
       [](auto& p) {
         Parts(p)
             .Add(Primitives::UnitBox(), {0, 1.0f, 0}, {3, 2, 2.4f}, "#F3E5C8", true)
             .Add(Primitives::Cone(0.5f, 1.0f, 4), {0, 2.6f, 0}, {4.2f, 1.4f, 3.4f}, "#B5533C", false, {0, 45, 0})
             .Add(Primitives::UnitBox(), {0, 0.6f, 1.21f}, {0.6f, 1.2f, 0.02f}, "#6B4A2B");
       }},
      {"crate",
       [](auto& p) {
         Parts(p).Add(Primitives::UnitBox(), {0, 0.5f, 0}, {1, 1, 1}, "#B58450", true);
       }},
      {"barrel",
       [](auto& p) {
         Parts(p)
             .Add(Primitives::Cylinder(0.5f, 1.0f, 10), {0, 0.6f, 0}, {0.8f, 1.2f, 0.8f}, "#8B5A2B", true)
             .Add(Primitives::UnitCylinder(), {0, 0.3f, 0}, {0.82f, 0.06f, 0.82f}, "#555555")
             .Add(Primitives::UnitCylinder(), {0, 0.9f, 0}, {0.82f, 0.06f, 0.82f}, "#555555");
       }},
      {"tractor",
       [](auto& p) {
         // The window box is wider than the cab (1.32 against 1.3) but shorter from front to back
         // (0.8 against 1.0), so the glass shows only at the two sides. Both body boxes are tinted
         // and change colour together.
         Parts(p)
             .Add(Primitives::UnitBox(), {0, 1.0f, 0.4f}, {1.4f, 0.8f, 2.0f}, "#2E8B3A", true)
             .Add(Primitives::UnitBox(), {0, 1.9f, -0.4f}, {1.3f, 1.2f, 1.0f}, "#2E8B3A", true)
             .Add(Primitives::UnitBox(), {0, 2.0f, -0.4f}, {1.32f, 0.6f, 0.8f}, "#9ED0E6")
             .Add(Primitives::UnitCylinder(), {0.85f, 0.75f, -0.6f}, {1.5f, 0.4f, 1.5f}, "#222222", false, {0, 0, 90})
             .Add(Primitives::UnitCylinder(), {-0.85f, 0.75f, -0.6f}, {1.5f, 0.4f, 1.5f}, "#222222", false, {0, 0, 90})
             .Add(Primitives::UnitCylinder(), {0.75f, 0.45f, 1.1f}, {0.9f, 0.3f, 0.9f}, "#222222", false, {0, 0, 90})
             .Add(Primitives::UnitCylinder(), {-0.75f, 0.45f, 1.1f}, {0.9f, 0.3f, 0.9f}, "#222222", false, {0, 0, 90})
             .Add(Primitives::UnitCylinder(), {0.4f, 1.8f, 1.0f}, {0.12f, 0.8f, 0.12f}, "#444444");
       }},
      {"seagull",
       [](auto& p) {
         Parts(p)
             .Add(Primitives::UnitSphere(), {0, 0, 0}, {0.25f, 0.25f, 0.6f}, "#FAFAFA", true)
             .Add(Primitives::UnitBox(), {0.45f, 0.05f, 0}, {0.8f, 0.03f, 0.25f}, "#D0D0D0", false, {0, 0, 15})
             .Add(Primitives::UnitBox(), {-0.45f, 0.05f, 0}, {0.8f, 0.03f, 0.25f}, "#D0D0D0", false, {0, 0, -15})
             .Add(Primitives::UnitCone(), {0, 0, 0.36f}, {0.08f, 0.15f, 0.08f}, "#F2A31B", false, {90, 0, 0});
       }},
      {"cloud",
       [](auto& p) {
         Parts(p)
             .Add(Primitives::Sphere(0.5f, 5, 8), {0, 0, 0}, {4, 2, 3}, "#FFFFFF", true)
             .Add(Primitives::Sphere(0.5f, 5, 8), {2.0f, -0.3f, 0.2f}, {3, 1.6f, 2.4f}, "#FFFFFF", true)
             .Add(Primitives::Sphere(0.5f, 5, 8), {-2.1f, -0.4f, -0.1f}, {2.8f, 1.4f, 2.2f}, "#FFFFFF", true);
       }},
  };
  return builders;
}

// A wheel standing on the ground at its origin's level, its axle along x.
void Wheel(std::vector<ModelPart>& p, Vector3 at, float diameter, float width) {
  // `at` is the middle of the axle: each call passes half the diameter as its y, such as 0.55 for
  // a diameter of 1.1, to bring the rim down to 0. The hub is 1.05 times as wide as the tyre so
  // that it shows on both sides; at width 0.4 it is 0.42 and stands out by 0.01.
  Parts(p)
      .Add(Primitives::UnitCylinder(), at, {diameter, width, diameter}, "#222222", false, {0, 0, 90})
      .Add(Primitives::UnitCylinder(), at, {diameter * 0.55f, width * 1.05f, diameter * 0.55f}, "#E0B12A", false,
           {0, 0, 90});
}

// A farmer: overalls (the tinted part), shirt, head, straw hat.
void Farmer(std::vector<ModelPart>& p, bool seated) {
  // The upper body is placed from the hip, so sitting lowers it as one: the head is at 0.9 + 0.98
  // = 1.88 standing and at 0.55 + 0.98 = 1.53 seated.
  const float hip = seated ? 0.55f : 0.9f;
  Parts(p)
      .Add(Primitives::UnitCapsule(), {0, hip + 0.35f, 0}, {0.5f, 0.42f, 0.34f}, "#2F5DA8", true)
      .Add(Primitives::UnitBox(), {0, hip + 0.55f, 0.02f}, {0.46f, 0.3f, 0.3f}, "#C0392B")
      .Add(Primitives::UnitSphere(), {0, hip + 0.98f, 0}, {0.32f, 0.34f, 0.32f}, "#F1C7A0")
      .Add(Primitives::UnitCylinder(), {0, hip + 1.14f, 0}, {0.62f, 0.04f, 0.62f}, "#E8C96A")
      .Add(Primitives::UnitCylinder(), {0, hip + 1.22f, 0}, {0.3f, 0.16f, 0.3f}, "#E8C96A");
  if (seated) {
    // The thighs run forward from the hip, 0.56 long about z 0.28, so from 0 to 0.56. The arms,
    // turned 70 degrees about x, lie 20 degrees short of level.
    Parts(p)
        .Add(Primitives::UnitBox(), {0.13f, hip, 0.28f}, {0.16f, 0.16f, 0.56f}, "#2F5DA8")
        .Add(Primitives::UnitBox(), {-0.13f, hip, 0.28f}, {0.16f, 0.16f, 0.56f}, "#2F5DA8")
        .Add(Primitives::UnitCylinder(), {0.25f, hip + 0.5f, 0.3f}, {0.1f, 0.3f, 0.1f}, "#C0392B", false, {-70, 0, 0})
        .Add(Primitives::UnitCylinder(), {-0.25f, hip + 0.5f, 0.3f}, {0.1f, 0.3f, 0.1f}, "#C0392B", false, {-70, 0, 0});
  } else {
    // The legs have fixed heights, 0.8 tall about y 0.4, so they stand from 0 to 0.8 whatever
    // `hip` is. A new standing height has to change them as well.
    Parts(p)
        .Add(Primitives::UnitCylinder(), {0.13f, 0.4f, 0}, {0.17f, 0.8f, 0.17f}, "#2F5DA8")
        .Add(Primitives::UnitCylinder(), {-0.13f, 0.4f, 0}, {0.17f, 0.8f, 0.17f}, "#2F5DA8")
        .Add(Primitives::UnitBox(), {0.13f, 0.05f, 0.05f}, {0.18f, 0.1f, 0.3f}, "#4A3322")
        .Add(Primitives::UnitBox(), {-0.13f, 0.05f, 0.05f}, {0.18f, 0.1f, 0.3f}, "#4A3322")
        .Add(Primitives::UnitCylinder(), {0.3f, hip + 0.45f, 0}, {0.11f, 0.55f, 0.11f}, "#C0392B")
        .Add(Primitives::UnitCylinder(), {-0.3f, hip + 0.45f, 0}, {0.11f, 0.55f, 0.11f}, "#C0392B");
  }
}

// The farm's models: machines with their origin on the ground and their front at +z.
const std::map<std::string, Builder>& FarmBuilders() {
  // The lambda runs once, at the first call, and fills the table by assignment, so a name assigned
  // twice would keep the later builder, the opposite of the list in Builders().
  static const std::map<std::string, Builder> builders = [] {
    std::map<std::string, Builder> b;
    b["farmer"] = [](auto& p) { Farmer(p, false); };
    b["farmer_seated"] = [](auto& p) { Farmer(p, true); };
    b["farmer_sowing"] = [](auto& p) {
      Farmer(p, false);
      Parts(p)
          .Add(Primitives::UnitBox(), {0.32f, 0.95f, 0.12f}, {0.22f, 0.34f, 0.32f}, "#D9C08A")
          .Add(Primitives::UnitCylinder(), {-0.45f, 1.45f, 0.25f}, {0.1f, 0.55f, 0.1f}, "#C0392B", false, {-60, 0, 40});
    };
    b["plough"] = [](auto& p) {
      Parts(p)
          .Add(Primitives::UnitBox(), {0, 0.75f, 0}, {1.9f, 0.14f, 0.18f}, "#C62828", true)
          .Add(Primitives::UnitBox(), {0, 0.8f, 0.55f}, {0.18f, 0.14f, 1.1f}, "#C62828", true);
      // Three bodies at x -0.7, 0 and 0.7, each 0.1 further back than the one before (z 0, -0.1,
      // -0.2), which gives a staggered row.
      for (int i = 0; i < 3; ++i) {
        const float x = -0.7f + 0.7f * i;
        Parts(p)
            .Add(Primitives::UnitBox(), {x, 0.45f, -0.1f * i}, {0.1f, 0.6f, 0.1f}, "#8B1E1E")
            .Add(Primitives::UnitBox(), {x + 0.08f, 0.14f, -0.1f * i}, {0.38f, 0.08f, 0.5f}, "#B0B7BD", false,
                 {20, 25, 0});
      }
    };
    b["harrow"] = [](auto& p) {
      Parts(p)
          .Add(Primitives::UnitBox(), {0, 0.8f, 0}, {2.6f, 0.14f, 0.16f}, "#1F6FB2", true)
          .Add(Primitives::UnitBox(), {0, 0.8f, 0.6f}, {0.16f, 0.14f, 1.2f}, "#1F6FB2", true)
          .Add(Primitives::UnitBox(), {0, 0.55f, -0.5f}, {2.6f, 0.1f, 0.1f}, "#1F6FB2");
    };
    b["disc"] = [](auto& p) {
      // Built around the origin instead of standing on the ground: the origin is the axle, so
      // turning the object about x spins the disc in place. The bar is 0.06 wide against the
      // disc's 0.05, so that it shows on both faces and makes the spin visible.
      Parts(p)
          .Add(Primitives::UnitCylinder(), {}, {0.75f, 0.05f, 0.75f}, "#B9C2C9", true, {0, 0, 90})
          .Add(Primitives::UnitBox(), {}, {0.06f, 0.7f, 0.08f}, "#6F7A83");
    };
    b["seed_drill"] = [](auto& p) {
      Parts(p)
          .Add(Primitives::UnitBox(), {0, 1.05f, 0}, {2.4f, 0.7f, 0.9f}, "#2E7D32", true)
          .Add(Primitives::UnitBox(), {0, 1.45f, 0}, {2.5f, 0.1f, 1.0f}, "#F2C230")
          .Add(Primitives::UnitBox(), {0, 0.8f, 0.8f}, {0.16f, 0.14f, 1.0f}, "#2E7D32");
      for (int i = 0; i < 6; ++i) {
        Parts(p).Add(Primitives::UnitCylinder(), {-1.0f + 0.4f * i, 0.4f, -0.2f}, {0.07f, 0.7f, 0.07f}, "#333333");
      }
    };
    b["drill_rotor"] = [](auto& p) {
      Parts(p).Add(Primitives::UnitCylinder(), {}, {0.35f, 2.3f, 0.35f}, "#8D6E63", true, {0, 0, 90});
      // Each board passes through the axle and so makes two blades. Four boards need only half a
      // turn between them, at 0, 45, 90 and 135 degrees, to give eight evenly spaced blades; steps
      // of 90 would lay the third board onto the first.
      for (int i = 0; i < 4; ++i) {
        Parts(p).Add(Primitives::UnitBox(), {}, {2.2f, 0.05f, 0.55f}, "#5D4037", false, {45.0f * i, 0, 0});
      }
    };
    b["watering_machine"] = [](auto& p) {
      Parts(p)
          .Add(Primitives::UnitBox(), {0, 1.3f, 1.5f}, {1.7f, 1.4f, 1.4f}, "#F57C00", true)
          .Add(Primitives::UnitBox(), {0, 1.7f, 1.9f}, {1.6f, 0.6f, 0.6f}, "#9ED0E6")
          .Add(Primitives::UnitCylinder(), {0, 1.45f, -0.9f}, {1.7f, 3.0f, 1.7f}, "#90A4AE", false, {90, 0, 0})
          .Add(Primitives::UnitBox(), {0, 0.55f, 0}, {1.5f, 0.3f, 4.6f}, "#455A64")
          .Add(Primitives::UnitBox(), {0, 0.9f, -2.6f}, {3.2f, 0.12f, 0.12f}, "#455A64");
      Wheel(p, {0.9f, 0.5f, 1.5f}, 1.0f, 0.35f);
      Wheel(p, {-0.9f, 0.5f, 1.5f}, 1.0f, 0.35f);
      Wheel(p, {0.95f, 0.55f, -1.3f}, 1.1f, 0.4f);
      Wheel(p, {-0.95f, 0.55f, -1.3f}, 1.1f, 0.4f);
    };
    b["sprayer"] = [](auto& p) {
      Parts(p)
          .Add(Primitives::UnitCylinder(), {0, 1.2f, 0.1f}, {1.2f, 1.3f, 1.2f}, "#FAFAFA", true, {90, 0, 0})
          .Add(Primitives::UnitBox(), {0, 0.55f, 0.1f}, {1.2f, 0.2f, 1.6f}, "#37474F")
          .Add(Primitives::UnitBox(), {0, 0.8f, 1.1f}, {0.16f, 0.14f, 0.9f}, "#37474F")
          .Add(Primitives::UnitBox(), {0, 0.9f, -0.75f}, {5.6f, 0.1f, 0.1f}, "#FFB300");
      Wheel(p, {0.75f, 0.45f, 0.0f}, 0.9f, 0.3f);
      Wheel(p, {-0.75f, 0.45f, 0.0f}, 0.9f, 0.3f);
      // Nozzles at x -2.4, -1.2, 0, 1.2 and 2.4, just below the boom and inside its half width of
      // 2.8. The half turn about x points the cones down.
      for (int i = 0; i < 5; ++i) {
        Parts(p).Add(Primitives::UnitCone(), {-2.4f + 1.2f * i, 0.75f, -0.75f}, {0.12f, 0.2f, 0.12f}, "#263238", false,
                     {180, 0, 0});
      }
    };
    b["wheat_cutter"] = [](auto& p) {
      Parts(p)
          .Add(Primitives::UnitBox(), {0, 1.7f, -0.5f}, {2.6f, 2.2f, 4.2f}, "#2E7D32", true)
          .Add(Primitives::UnitBox(), {0, 3.2f, 1.0f}, {1.6f, 1.2f, 1.3f}, "#9ED0E6")
          .Add(Primitives::UnitBox(), {0, 3.0f, -1.4f}, {2.2f, 0.9f, 2.0f}, "#2E7D32", true)
          .Add(Primitives::UnitBox(), {0, 0.6f, 2.9f}, {5.2f, 0.5f, 1.2f}, "#F2C230")
          .Add(Primitives::UnitCylinder(), {1.4f, 3.0f, -2.2f}, {0.35f, 2.2f, 0.35f}, "#2E7D32", false, {0, 0, -60});
      Wheel(p, {1.3f, 0.8f, 1.0f}, 1.6f, 0.6f);
      Wheel(p, {-1.3f, 0.8f, 1.0f}, 1.6f, 0.6f);
      Wheel(p, {1.2f, 0.5f, -2.3f}, 1.0f, 0.4f);
      Wheel(p, {-1.2f, 0.5f, -2.3f}, 1.0f, 0.4f);
    };
    b["cutter_reel"] = [](auto& p) {
      Parts(p).Add(Primitives::UnitCylinder(), {}, {0.12f, 5.0f, 0.12f}, "#B71C1C", true, {0, 0, 90});
      // Spaced like the drill rotor's boards, over half a turn, since each one reaches out on both
      // sides of the axle.
      for (int i = 0; i < 4; ++i) {
        Parts(p).Add(Primitives::UnitBox(), {}, {4.9f, 0.05f, 0.9f}, "#E53935", false, {45.0f * i, 0, 0});
      }
    };
    b["pickup"] = [](auto& p) {
      Parts(p)
          .Add(Primitives::UnitBox(), {0, 0.85f, 0}, {1.9f, 0.7f, 4.6f}, "#1565C0", true)
          .Add(Primitives::UnitBox(), {0, 1.5f, 0.5f}, {1.8f, 0.7f, 1.6f}, "#1565C0", true)
          .Add(Primitives::UnitBox(), {0, 1.55f, 1.31f}, {1.6f, 0.5f, 0.04f}, "#9ED0E6")
          .Add(Primitives::UnitBox(), {0, 1.25f, -1.3f}, {1.8f, 0.1f, 1.9f}, "#0D47A1");
      Wheel(p, {0.95f, 0.4f, 1.5f}, 0.8f, 0.3f);
      Wheel(p, {-0.95f, 0.4f, 1.5f}, 0.8f, 0.3f);
      Wheel(p, {0.95f, 0.4f, -1.5f}, 0.8f, 0.3f);
      Wheel(p, {-0.95f, 0.4f, -1.5f}, 0.8f, 0.3f);
    };
    // One part each: a field holds hundreds of stalks and a worked field a thousand marks.
    b["wheat_stalk"] = [](auto& p) {
      Parts(p).Add(Primitives::Cone(0.5f, 1.0f, 5), {0, 0.6f, 0}, {0.22f, 1.2f, 0.22f}, "#E2B33C", true);
    };
    b["furrow"] = [](auto& p) {
      Parts(p).Add(Primitives::UnitBox(), {0, 0.01f, 0}, {1.9f, 0.02f, 0.4f}, "#5A3A22", true);
    };
    b["stubble"] = [](auto& p) {
      Parts(p).Add(Primitives::UnitBox(), {0, 0.01f, 0}, {4.8f, 0.02f, 0.4f}, "#C9A646", true);
    };
    b["field_soil"] = [](auto& p) {
      // One unit square, so the scale of the object that draws it is the field's size: 20 by 30
      // gives a field of 20 by 30 units.
      Parts(p).Add(Primitives::UnitBox(), {0, 0.02f, 0}, {1, 0.04f, 1}, "#8B6A43", true);
    };
    b["barn"] = [](auto& p) {
      // The doorway is layered outwards: the wall ends at z 6, the white frame at 6.035 and the
      // door at 6.065. Each surface has to stay in front of the one behind it, as equal depths
      // would flicker.
      Parts(p)
          .Add(Primitives::UnitBox(), {0, 2.5f, 0}, {8, 5, 12}, "#B23A2E", true)
          .Add(Primitives::Cone(0.5f, 1.0f, 4), {0, 6.0f, 0}, {10.5f, 2.4f, 14.5f}, "#5D4037", false, {0, 45, 0})
          .Add(Primitives::UnitBox(), {0, 1.6f, 6.01f}, {3.4f, 3.2f, 0.05f}, "#F5F5F5")
          .Add(Primitives::UnitBox(), {0, 1.6f, 6.04f}, {3.0f, 2.8f, 0.05f}, "#8D2B22");
    };
    b["hay_bale"] = [](auto& p) {
      Parts(p).Add(Primitives::UnitCylinder(), {0, 0.6f, 0}, {1.2f, 1.2f, 1.2f}, "#E3C16F", true, {0, 0, 90});
    };
    b["fence"] = [](auto& p) {
      // The post stands at the origin and the rails run from z 0 to 3, so panels placed 3 units
      // apart along z join up, and the last one ends without a post.
      Parts(p)
          .Add(Primitives::UnitBox(), {0, 0.5f, 0}, {0.12f, 1.0f, 0.12f}, "#8D6E63", true)
          .Add(Primitives::UnitBox(), {0, 0.75f, 1.5f}, {0.06f, 0.1f, 3.0f}, "#A1887F")
          .Add(Primitives::UnitBox(), {0, 0.4f, 1.5f}, {0.06f, 0.1f, 3.0f}, "#A1887F");
    };
    return b;
  }();
  return builders;
}

// The builder of a model name, or nullptr.
const Builder* BuilderOf(const std::string& name) {
  // Builders() is searched first, so a name in both tables would hide the farm's model. The
  // pointer returned stays good because neither table changes once built.
  for (const auto* table : {&Builders(), &FarmBuilders()}) {
    if (auto it = table->find(name); it != table->end()) return &it->second;
  }
  return nullptr;
}

// The box around all parts in model space; an empty list gives a box of no size at the origin. All
// eight corners of a mesh's bounds are moved, because a turned part's extremes may come from
// corners other than its min and max. The result can be larger than the shape, since it encloses
// boxes and not vertices.
Bounds PartBounds(const std::vector<ModelPart>& parts) {
  bool any = false;
  Vector3 lo{}, hi{};
  for (const ModelPart& part : parts) {
    const Bounds& b = part.mesh->bounds();
    for (int i = 0; i < 8; ++i) {
      // Bits 0, 1 and 2 of i choose max over min for x, y and z: i = 5 takes max x, min y and max
      // z.
      Vector3 corner{i & 1 ? b.max().x : b.min().x, i & 2 ? b.max().y : b.min().y, i & 4 ? b.max().z : b.min().z};
      Vector3 p = part.local.MultiplyPoint3x4(corner);
      // The first corner replaces the zeros; a Min with them would stretch the box to the origin
      // even for a model that lies away from it. `any` may be set only after both lines have read
      // it.
      lo = any ? Vector3::Min(lo, p) : p;
      hi = any ? Vector3::Max(hi, p) : p;
      any = true;
    }
  }
  return Bounds::FromMinMax(lo, hi);
}

}  // namespace

// Gives the same object for the same name each time, or null for an unknown one. Failed names
// aren't remembered, so each such request searches both tables again. The cache has no lock and is
// never emptied: call from one thread, and expect a built model to stay for the run.
std::shared_ptr<const Model> ModelLibrary::Find(const std::string& name) {
  static std::map<std::string, std::shared_ptr<const Model>> built;
  if (auto it = built.find(name); it != built.end()) return it->second;
  const Builder* build = BuilderOf(name);
  if (!build) return nullptr;
  auto model = std::make_shared<Model>();
  model->name = name;
  (*build)(model->parts);
  // Needs the parts the builder has just added, and has to come before the model is stored and
  // shared as const.
  model->bounds = PartBounds(model->parts);
  built[name] = model;
  return model;
}

// Lists the general table first, then the farm's, each in its map's sorted order, so the list as a
// whole isn't sorted.
std::vector<std::string> ModelLibrary::Names() {
  std::vector<std::string> names;
  for (const auto* table : {&Builders(), &FarmBuilders()}) {
    for (const auto& [name, builder] : *table) names.push_back(name);
  }
  return names;
}

}  // namespace tw
