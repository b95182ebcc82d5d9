/*
 * Turns a frame's renderers into one flat instance array and groups that index runs of it. Build
 * writes the merged static batches straight into instances_, then sends the other renderers'
 * meshes through Add, which culls them and files them as solid, see-through or sea items. Once the
 * first two lists are sorted, Emit appends each list's instances and cuts them into groups. All
 * four group lists share instances_, so it may only grow during a build.
 */
#include "platform/render/RenderQueue.h"

#include <algorithm>

#include "platform/render/MeshFilter.h"

namespace tw {

void RenderQueue::Build(const std::vector<MeshRenderer*>& renderers, const StaticBatches& batches, const Frustum& view,
                        Vector3 cameraPosition, Pass pass) {
  solid_.clear();
  seeThrough_.clear();
  sea_.clear();
  instances_.clear();
  merged_.clear();
  opaque_.clear();
  transparent_.clear();
  water_.clear();
  visible_ = culled_ = 0;

  const bool casters = pass == Pass::ShadowCasters;
  casters_ = casters;
  for (const StaticBatches::Batch& b : batches.batches()) {
    if (casters || b.mesh->triangles().empty()) continue;
    if (!view.Intersects(b.bounds)) {
      culled_ += b.members;
      continue;
    }
    visible_ += b.members;
    merged_.push_back(Group{b.mesh, static_cast<uint32_t>(instances_.size()), 1, false});
    instances_.push_back(b.instance);
  }
  for (MeshRenderer* r : renderers) {
    if (!r->enabled() || batches.Holds(r)) continue;
    if (casters && (r->water || r->unlit || r->color.a < 0.999f)) continue;
    const Matrix4x4& objectToWorld = r->transform().localToWorldMatrix();
    if (auto model = r->ResolvedModel()) {
      for (const ModelPart& part : model->parts) {
        Add(part.mesh, objectToWorld * part.local, part.ColorUnder(r->color), *r, view, cameraPosition);
      }
    } else if (r->model.empty()) {
      // A model name that does not resolve draws nothing; the MeshFilter serves only renderers
      // that name no model.
      if (MeshFilter* filter = r->GetComponent<MeshFilter>()) {
        Add(filter->mesh(), objectToWorld, r->color, *r, view, cameraPosition);
      }
    }
  }
  visible_ += static_cast<int>(solid_.size() + seeThrough_.size() + sea_.size());

  // Solid copies of one mesh sit together; see-through ones keep the painter's order.
  std::sort(solid_.begin(), solid_.end(), [](const Item& a, const Item& b) {
    // Ordering by mirroring within a mesh leaves Emit at most two runs per mesh, one for each
    // winding.
    return a.mesh->id() != b.mesh->id() ? a.mesh->id() < b.mesh->id() : a.mirrored < b.mirrored;
  });
  // Stable, so items at equal distance keep the order they were added in.
  std::stable_sort(seeThrough_.begin(), seeThrough_.end(),
                   [](const Item& a, const Item& b) { return a.distance > b.distance; });
  Emit(solid_, opaque_);
  Emit(seeThrough_, transparent_);
  Emit(sea_, water_);
}

void RenderQueue::Add(const std::shared_ptr<Mesh>& mesh, const Matrix4x4& world, Color color, const MeshRenderer& r,
                      const Frustum& view, Vector3 cameraPosition) {
  if (!mesh || mesh->triangles().empty()) return;
  const Bounds box = TransformBounds(world, mesh->bounds());
  if (!view.Intersects(box)) {
    ++culled_;
    return;
  }
  // Extents are half sizes, hence the doubling. The wider horizontal side decides: a stalk 0.05 x
  // 1 x 0.05 is dropped, a fence 0.05 x 1 x 2 stays. Dropped casters count as neither visible nor
  // culled.
  if (casters_ && (box.extents.y * 2.0f < kFlatCaster || std::max(box.extents.x, box.extents.z) * 2.0f < kThinCaster)) {
    return;
  }
  // A sea ripples as strongly as its waves stand high (its bounds follow the moved vertices).
  const float waves = r.water ? std::clamp(mesh->bounds().extents.y * 2.0f / kFullRippleHeight, 0.0f, 1.0f) : 0.0f;
  Item item{mesh, DrawInstance{world, color, r.unlit ? 1.0f : 0.0f, r.smoothness, r.receiveFog ? 1.0f : 0.0f, waves},
            (box.center - cameraPosition).sqrMagnitude(), world.mirrors()};
  (r.water ? sea_ : color.a < 0.999f ? seeThrough_ : solid_).push_back(std::move(item));
}

void RenderQueue::Emit(std::vector<Item>& items, std::vector<Group>& groups) {
  for (Item& item : items) {
    // With 3 merged instances already stored, items A, A, B become groups (first 3, count 2) and
    // (first 5, count 1).
    if (groups.empty() || groups.back().mesh != item.mesh || groups.back().mirrored != item.mirrored ||
        groups.back().first + groups.back().count != instances_.size()) {
      groups.push_back(Group{item.mesh, static_cast<uint32_t>(instances_.size()), 0, item.mirrored});
    }
    instances_.push_back(item.instance);
    ++groups.back().count;
  }
}

}  // namespace tw
