#include "platform/render/StaticBatches.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <tuple>
#include <unordered_map>

namespace tw {

namespace {

// What separates one batch from another: the region of the map, the material, and whether every
// part is closed (a batch is drawn with its back faces culled only if all it holds may be).
using BatchKey = std::tuple<int, int, bool, bool, float, bool>;

bool AllClosed(const Model& model) {
  return std::all_of(model.parts.begin(), model.parts.end(),
                     [](const ModelPart& part) { return part.mesh && part.mesh->closed(); });
}

bool Opaque(const MeshRenderer& r) { return r.color.a >= 0.999f; }

// Scenery carries no tag; a tag on the object or above it marks something the game plays with
// (the player's boat and its fisherman, traffic, pickups, checkpoints), which is drawn on its
// own, its shadow too, and is not merged only to be taken out again.
bool Untagged(const MeshRenderer& r) {
  for (const Transform* t = &r.transform(); t; t = t->parent()) {
    if (!t->gameObject().CompareTag("Untagged")) return false;
  }
  return true;
}

}  // namespace

void StaticBatches::Clear() {
  ++membershipVersion_;
  batches_.clear();
  allIndices_.clear();
  members_.clear();
  held_.clear();
}

void StaticBatches::Update(Engine& engine, const std::vector<MeshRenderer*>& renderers) {
  std::vector<int> handles;
  for (const SceneInfo& s : engine.scenes().loadedScenes()) handles.push_back(s.handle);
  std::sort(handles.begin(), handles.end());
  if (handles != sceneHandles_) {
    // The frame is drawn after the new scene's creation and start hooks have run, so its objects
    // stand where the scene put them; what its scripts move later leaves the batch below.
    sceneHandles_ = std::move(handles);
    Rebuild(renderers);
  }

  std::vector<bool> changed(batches_.size(), false);
  for (Member& m : members_) {
    if (!m.in || StillStanding(m)) continue;
    m.in = false;
    held_.erase(m.identity);
    batches_[m.batch].members -= static_cast<int>(m.model->parts.size());
    changed[m.batch] = true;
    ++membershipVersion_;
  }
  for (size_t b = 0; b < changed.size(); ++b) {
    if (changed[b]) Refill(b);
  }
}

bool StaticBatches::StillStanding(const Member& m) const {
  const MeshRenderer* r = m.renderer.Get();
  if (!r || !r->enabled() || !r->gameObject().activeInHierarchy()) return false;
  return r->transform().localToWorldMatrix() == m.world && r->color == m.color && r->unlit == m.unlit &&
         r->receiveFog == m.fog && r->smoothness == m.smoothness && r->ResolvedModel() == m.model;
}

void StaticBatches::Rebuild(const std::vector<MeshRenderer*>& renderers) {
  Clear();
  std::unordered_map<const Model*, int> copies;
  std::vector<std::pair<MeshRenderer*, std::shared_ptr<const Model>>> candidates;
  for (MeshRenderer* r : renderers) {
    if (!r->enabled() || !Opaque(*r) || !Untagged(*r)) continue;
    auto model = r->ResolvedModel();
    if (!model || model->parts.empty()) continue;
    ++copies[model.get()];
    candidates.emplace_back(r, std::move(model));
  }

  std::map<BatchKey, size_t> batchOf;
  std::vector<std::vector<Vector3>> positions;
  std::vector<std::vector<Color>> colours;
  std::vector<bool> closed;
  for (auto& [r, model] : candidates) {
    if (copies[model.get()] > kMaxCopies) continue;
    const Matrix4x4& world = r->transform().localToWorldMatrix();
    const Vector3 at = world.GetPosition();
    BatchKey key{static_cast<int>(std::floor(at.x / kRegionSize)),
                 static_cast<int>(std::floor(at.z / kRegionSize)),
                 r->unlit,
                 r->receiveFog,
                 r->smoothness,
                 AllClosed(*model)};
    auto [it, added] = batchOf.emplace(key, batches_.size());
    if (added) {
      Batch batch;
      batch.instance.color = Color::white();
      batch.instance.unlit = r->unlit ? 1.0f : 0.0f;
      batch.instance.smoothness = r->smoothness;
      batch.instance.fog = r->receiveFog ? 1.0f : 0.0f;
      batches_.push_back(std::move(batch));
      allIndices_.emplace_back();
      positions.emplace_back();
      colours.emplace_back();
      closed.push_back(std::get<5>(key));
    }
    const size_t b = it->second;
    Member m;
    m.renderer = Ref<MeshRenderer>(r);
    m.identity = r;
    m.world = world;
    m.color = r->color;
    m.unlit = r->unlit;
    m.fog = r->receiveFog;
    m.smoothness = r->smoothness;
    m.model = model;
    m.batch = b;
    for (const ModelPart& part : model->parts) {
      if (!part.mesh) continue;
      const Matrix4x4 toWorld = world * part.local;
      const Color c = part.ColorUnder(r->color);
      // Bakes one version of the part; returns where its triangles start.
      auto bake = [&](const Mesh& mesh) {
        const uint32_t base = static_cast<uint32_t>(positions[b].size());
        const auto first = static_cast<uint32_t>(allIndices_[b].size());
        for (const Vector3& v : mesh.vertices()) {
          positions[b].push_back(toWorld.MultiplyPoint3x4(v));
          colours[b].push_back(c);
        }
        // A mirroring placement turns the winding over; baked in world space it is wound back.
        const bool mirrored = toWorld.mirrors();
        const std::vector<uint32_t>& tris = mesh.triangles();
        for (size_t i = 0; i + 2 < tris.size(); i += 3) {
          allIndices_[b].insert(allIndices_[b].end(), {base + tris[i], base + tris[mirrored ? i + 2 : i + 1],
                                                       base + tris[mirrored ? i + 1 : i + 2]});
        }
        return first;
      };
      Piece piece;
      piece.first = bake(*part.mesh);
      piece.count = static_cast<uint32_t>(allIndices_[b].size()) - piece.first;
      if (const auto& low = part.mesh->lowDetail()) {
        piece.lowFirst = bake(*low);
        piece.lowCount = static_cast<uint32_t>(allIndices_[b].size()) - piece.lowFirst;
        const Bounds& local = part.mesh->bounds();
        piece.centre = toWorld.MultiplyPoint3x4(local.center);
        // Round shapes turn about their y axis: what fewer sides change is the radius across it
        // (a mast is judged by its thickness, not its height), the larger one where it is oval.
        piece.radius = std::max(toWorld.MultiplyVector({local.extents.x, 0, 0}).magnitude(),
                                toWorld.MultiplyVector({0, 0, local.extents.z}).magnitude());
      }
      m.pieces.push_back(piece);
    }
    batches_[b].members += static_cast<int>(model->parts.size());
    members_.push_back(std::move(m));
    held_.insert(r);
  }
  for (size_t b = 0; b < batches_.size(); ++b) {
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices(std::move(positions[b]));
    mesh->SetColors(std::move(colours[b]));
    mesh->RecalculateBounds();
    mesh->SetClosed(closed[b]);
    batches_[b].bounds = mesh->bounds();
    batches_[b].mesh = std::move(mesh);
    Refill(b);  // every part in full detail until SelectDetail picks
  }
}

void StaticBatches::SelectDetail(Vector3 eye, float pixelsPerUnit) {
  std::vector<bool> changed(batches_.size(), false);
  for (Member& m : members_) {
    if (!m.in) continue;
    for (Piece& p : m.pieces) {
      if (p.lowCount == 0) continue;
      const float distance = std::max(1e-3f, (p.centre - eye).magnitude());
      const float pixels = p.radius * pixelsPerUnit / distance;
      const bool low = p.low ? pixels < kFullDetailAbovePixels : pixels < kLowDetailBelowPixels;
      if (low == p.low) continue;
      p.low = low;
      changed[m.batch] = true;
    }
  }
  for (size_t b = 0; b < changed.size(); ++b) {
    if (changed[b]) Refill(b);
  }
}

void StaticBatches::Refill(size_t b) {
  std::vector<uint32_t> kept;
  kept.reserve(allIndices_[b].size());
  for (const Member& m : members_) {
    if (!m.in || m.batch != b) continue;
    for (const Piece& p : m.pieces) {
      auto first = allIndices_[b].begin() + (p.low ? p.lowFirst : p.first);
      kept.insert(kept.end(), first, first + (p.low ? p.lowCount : p.count));
    }
  }
  batches_[b].mesh->SetTriangles(std::move(kept));
}

}  // namespace tw
