#include "game/activities/TI_Waves.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/log/Log.h"
#include "platform/physics/WaterService.h"
#include "platform/render/MeshFilter.h"
#include "platform/runtime/Time.h"

namespace tw {

TW_REGISTER_COMPONENT(TI_Waves);

void TI_Waves::Reflect(TypeBuilder<TI_Waves>& t) {
  t.Field("wavesHeight", &TI_Waves::wavesHeight)
      .Field("speed", &TI_Waves::speed)
      .Field("force", &TI_Waves::force)
      .Field("buf", &TI_Waves::buf)
      .Field("iterator", &TI_Waves::iterator)
      .Field("meshCounter", &TI_Waves::meshCounter)
      .Field("gridSize", &TI_Waves::gridSize);
}

bool TI_Waves::IsInterior(int a, int n) {
  // Written as the authored test generalises: not the first column, not the last column (counted
  // from the far corner), and past the first row but before the last.
  if (n < 2) return false;
  const int64_t last = static_cast<int64_t>(n) * n - 1;
  return a % n != 0 && (last - a) % n != 0 && a > n - 1 && a < last - (n - 1);
}

float TI_Waves::WaveHeight(float wavesHeight, float force, double p) {
  return static_cast<float>(wavesHeight * std::sin(p) * std::cos(p * force));
}

void TI_Waves::Start() {
  buf = 0.0f;
  iterator = 0.0;
  meshCounter = 0;
  auto* filter = GetComponent<MeshFilter>();
  std::shared_ptr<Mesh> mesh = filter ? filter->mesh() : nullptr;
  if (!mesh) {
    Log::Error("TI_Waves on '" + gameObject().name() + "': no MeshFilter mesh; the water stays flat");
    SetEnabled(false);
    return;
  }
  // Sized once: the offsets keep the vertex count the mesh had now.
  lastDy.assign(mesh->vertices().size(), Vector3::zero());
  current_ = mesh->vertices();
  if (gridSize < 2) {
    Log::Error("TI_Waves on '" + gameObject().name() + "': gridSize " + std::to_string(gridSize) +
               " is not a grid; using 11");
    gridSize = 11;
  }
}

void TI_Waves::OnEnable() { WaterService::Of(engine()).SetSurface(this); }

void TI_Waves::OnDisable() {
  WaterService& water = WaterService::Of(engine());
  if (water.surface() == this) water.SetSurface(nullptr);
}

void TI_Waves::LateUpdate() {
  auto* filter = GetComponent<MeshFilter>();
  std::shared_ptr<Mesh> mesh = filter ? filter->mesh() : nullptr;
  if (!mesh) return;
  const double dt = Time::DeltaTime();
  std::vector<Vector3> vertices = mesh->vertices();
  // A mesh that grew after start moves only the vertices the offsets were sized for.
  const int count = static_cast<int>(std::min(vertices.size(), lastDy.size()));
  for (int a = 0; a < count; ++a) {
    meshCounter = a;
    buf = static_cast<float>(a);
    if (IsInterior(a, gridSize)) {
      // The phase is kept in double: a float running phase loses whole steps of `speed` after a
      // long session, and the per-frame jitter dt would vanish in its rounding.
      const double p = dt + buf + iterator;
      const Vector3 dy{0.0f, WaveHeight(wavesHeight, force, p), 0.0f};
      vertices[a] = vertices[a] + (dy - lastDy[a]);
      lastDy[a] = dy;
    } else {
      lastDy[a] = Vector3::zero();
    }
  }
  current_ = vertices;
  mesh->SetVertices(std::move(vertices));
  mesh->RecalculateBounds();
  meshCounter = 0;
  iterator += speed;
}

float TI_Waves::HeightAt(float x, float z) const {
  const Transform& t = transform();
  const float rest = t.position().y;
  const int n = gridSize;
  if (n < 2 || current_.size() < static_cast<size_t>(n) * n) return rest;
  // Bilinear over the cell of the grid under the point, in the plane's local space.
  const Vector3 local = t.InverseTransformPoint(Vector3{x, rest, z});
  const Vector3 first = current_.front();
  const Vector3 far = current_[static_cast<size_t>(n) * n - 1];
  const float width = far.x - first.x;
  const float depth = far.z - first.z;
  if (width == 0.0f || depth == 0.0f) return rest;
  const float gx = (local.x - first.x) / width * (n - 1);
  const float gz = (local.z - first.z) / depth * (n - 1);
  if (!(gx >= 0.0f && gz >= 0.0f && gx <= n - 1 && gz <= n - 1)) return rest;
  const int x0 = std::min(static_cast<int>(gx), n - 2);
  const int z0 = std::min(static_cast<int>(gz), n - 2);
  const float fx = gx - x0;
  const float fz = gz - z0;
  auto y = [&](int cx, int cz) { return current_[static_cast<size_t>(cz) * n + cx].y; };
  const float h =
      (y(x0, z0) * (1 - fx) + y(x0 + 1, z0) * fx) * (1 - fz) + (y(x0, z0 + 1) * (1 - fx) + y(x0 + 1, z0 + 1) * fx) * fz;
  return t.TransformPoint(Vector3{local.x, h, local.z}).y;
}

}  // namespace tw
