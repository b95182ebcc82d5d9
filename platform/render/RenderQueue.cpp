#include "platform/render/RenderQueue.h"

#include <algorithm>

#include "platform/render/MeshFilter.h"

namespace tw {

void RenderQueue::Build(const std::vector<MeshRenderer*>& renderers, const StaticBatches& batches,
                        const Frustum& view, Vector3 cameraPosition) {
  solid_.clear();
  seeThrough_.clear();
  instances_.clear();
  opaque_.clear();
  transparent_.clear();
  visible_ = culled_ = 0;

  for (const StaticBatches::Batch& b : batches.batches()) {
    if (b.mesh->triangles().empty()) continue;
    if (!view.Intersects(b.bounds)) {
      culled_ += b.members;
      continue;
    }
    visible_ += b.members;
    solid_.push_back(Item{b.mesh, b.instance, 0.0f});
  }
  const int batchItems = static_cast<int>(solid_.size());
  for (MeshRenderer* r : renderers) {
    if (!r->enabled() || batches.Holds(r)) continue;
    const Matrix4x4& objectToWorld = r->transform().localToWorldMatrix();
    if (auto model = r->ResolvedModel()) {
      for (const ModelPart& part : model->parts) {
        Add(part.mesh, objectToWorld * part.local, part.ColorUnder(r->color), *r, view, cameraPosition);
      }
    } else if (r->model.empty()) {
      if (MeshFilter* filter = r->GetComponent<MeshFilter>()) {
        Add(filter->mesh(), objectToWorld, r->color, *r, view, cameraPosition);
      }
    }
  }
  visible_ += static_cast<int>(solid_.size() + seeThrough_.size()) - batchItems;

  // Solid copies of one mesh sit together; see-through ones keep the painter's order.
  std::sort(solid_.begin(), solid_.end(), [](const Item& a, const Item& b) { return a.mesh->id() < b.mesh->id(); });
  std::stable_sort(seeThrough_.begin(), seeThrough_.end(),
                   [](const Item& a, const Item& b) { return a.distance > b.distance; });
  Emit(solid_, opaque_);
  Emit(seeThrough_, transparent_);
}

void RenderQueue::Add(const std::shared_ptr<Mesh>& mesh, const Matrix4x4& world, Color color, const MeshRenderer& r,
                      const Frustum& view, Vector3 cameraPosition) {
  if (!mesh || mesh->triangles().empty()) return;
  const Bounds box = TransformBounds(world, mesh->bounds());
  if (!view.Intersects(box)) {
    ++culled_;
    return;
  }
  Item item{mesh, DrawInstance{world, color, r.unlit ? 1.0f : 0.0f, r.smoothness, r.receiveFog ? 1.0f : 0.0f, 0.0f},
            (box.center - cameraPosition).sqrMagnitude()};
  (color.a < 0.999f ? seeThrough_ : solid_).push_back(std::move(item));
}

void RenderQueue::Emit(std::vector<Item>& items, std::vector<Group>& groups) {
  for (Item& item : items) {
    if (groups.empty() || groups.back().mesh != item.mesh ||
        groups.back().first + groups.back().count != instances_.size()) {
      groups.push_back(Group{item.mesh, static_cast<uint32_t>(instances_.size()), 0});
    }
    instances_.push_back(item.instance);
    ++groups.back().count;
  }
}

}  // namespace tw
