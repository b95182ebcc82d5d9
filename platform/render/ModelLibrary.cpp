#include "platform/render/ModelLibrary.h"

#include <functional>
#include <map>

#include "platform/math/Quaternion.h"
#include "platform/render/Primitives.h"

namespace tw {

namespace {

using Builder = std::function<void(std::vector<ModelPart>&)>;

Color Hex(const char* hex) { return Color::FromHex(hex).value_or(Color::white()); }

struct Parts {
  std::vector<ModelPart>& out;
  Parts& Add(const std::shared_ptr<Mesh>& mesh, Vector3 pos, Vector3 scale, const char* color, bool tinted = false,
             Vector3 euler = {}) {
    out.push_back(ModelPart{mesh, Matrix4x4::TRS(pos, Quaternion::Euler(euler), scale), Hex(color), tinted});
    return *this;
  }
};

void Boat(std::vector<ModelPart>& p, float length, float width, float sharpness, const char* hull) {
  Parts(p)
      .Add(Primitives::Hull(sharpness), {0, 0.25f, 0}, {width, 1.0f, length * 0.5f}, hull, true)
      .Add(Primitives::UnitBox(), {0, 0.52f, 0}, {width * 0.96f, 0.04f, length * 0.8f}, "#C9A46B");
}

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
             .Add(Primitives::UnitCylinder(), {0.3f, 1.05f, 0.2f}, {0.12f, 0.28f, 0.12f}, "#E8A33D", false, {-60, 0, 0})
             .Add(Primitives::UnitCylinder(), {0.32f, 1.6f, 1.2f}, {0.04f, 1.1f, 0.04f}, "#5B3A1E", false, {-60, 0, 0})
             .Add(Primitives::UnitCylinder(), {0.32f, 1.05f, 0.35f}, {0.1f, 0.06f, 0.1f}, "#333333", false, {0, 0, 90});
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

Bounds PartBounds(const std::vector<ModelPart>& parts) {
  bool any = false;
  Vector3 lo{}, hi{};
  for (const ModelPart& part : parts) {
    const Bounds& b = part.mesh->bounds();
    for (int i = 0; i < 8; ++i) {
      Vector3 corner{i & 1 ? b.max().x : b.min().x, i & 2 ? b.max().y : b.min().y, i & 4 ? b.max().z : b.min().z};
      Vector3 p = part.local.MultiplyPoint3x4(corner);
      lo = any ? Vector3::Min(lo, p) : p;
      hi = any ? Vector3::Max(hi, p) : p;
      any = true;
    }
  }
  return Bounds::FromMinMax(lo, hi);
}

}  // namespace

std::shared_ptr<const Model> ModelLibrary::Find(const std::string& name) {
  static std::map<std::string, std::shared_ptr<const Model>> built;
  if (auto it = built.find(name); it != built.end()) return it->second;
  auto b = Builders().find(name);
  if (b == Builders().end()) return nullptr;
  auto model = std::make_shared<Model>();
  model->name = name;
  b->second(model->parts);
  model->bounds = PartBounds(model->parts);
  built[name] = model;
  return model;
}

std::vector<std::string> ModelLibrary::Names() {
  std::vector<std::string> names;
  for (const auto& [name, builder] : Builders()) names.push_back(name);
  return names;
}

}  // namespace tw
