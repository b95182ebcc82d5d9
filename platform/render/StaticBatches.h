#pragma once
// The world's standing scenery merged into a few meshes: when the loaded scenes change, every
// untagged opaque model renderer whose model is not copied by the hundred is baked in world space into one
// mesh per material and per region of the map, its colours kept per vertex, so that a harbour of
// islands, palms and piers costs a handful of draw calls. A member that later moves, changes
// colour, is switched off or destroyed leaves its batch at once (its triangles are taken out)
// and is drawn on its own from then on. A part whose mesh has a low-detail version is baked in
// both versions, and each frame draws the one its size on screen calls for. Main thread only.

#include <memory>
#include <unordered_set>
#include <vector>

#include "platform/math/Bounds.h"
#include "platform/render/DrawInstance.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/Engine.h"

namespace tw {

class StaticBatches {
 public:
  // One merged mesh: world-space vertices, drawn once with `instance` (identity, white, its material).
  struct Batch {
    std::shared_ptr<Mesh> mesh;
    Bounds bounds;  // world space, over every member baked in
    DrawInstance instance;
    int members = 0;  // mesh copies baked in and still standing
  };

  static constexpr float kRegionSize = 160.0f;  // world units per side of a batch's square of the map
  static constexpr int kMaxCopies = 64;         // models copied more often than this are instanced instead

  // A round part is drawn in low detail once its radius covers fewer pixels than this (a six-sided
  // round departs from a twelve-sided one by a tenth of its radius: under a pixel), and in full
  // again above a fifth more, so that one standing at the limit does not flicker.
  static constexpr float kLowDetailBelowPixels = 8.0f;
  static constexpr float kFullDetailAbovePixels = kLowDetailBelowPixels * 1.2f;

  // Call once a frame with the frame's renderers, before asking Holds: rebuilds when the set of
  // loaded scenes changes (and on the first call), and takes out members that no longer stand as baked.
  void Update(Engine& engine, const std::vector<MeshRenderer*>& renderers);
  // Picks each part's detail for a camera at `eye` that shows one unit at unit distance as
  // `pixelsPerUnit` pixels (the target's height over twice the tangent of half the field of view).
  void SelectDetail(Vector3 eye, float pixelsPerUnit);
  // Whether the renderer is drawn by a batch this frame (and must not be drawn on its own).
  bool Holds(const MeshRenderer* renderer) const { return held_.count(renderer) != 0; }
  const std::vector<Batch>& batches() const { return batches_; }
  size_t memberCount() const { return held_.size(); }
  // Changes whenever the batches are rebuilt or a member leaves its batch; a change of detail
  // alone leaves it (what is drawn from the batches once, as the sun's standing shadows, keeps).
  uint64_t membershipVersion() const { return membershipVersion_; }
  // Drops every batch (the next Update after a scene change builds them again).
  void Clear();

 private:
  // One part of a member: where its triangles sit in its batch's full index list, in full and
  // (when its mesh has one) in low detail, and the sphere that decides between the two.
  struct Piece {
    uint32_t first = 0, count = 0;
    uint32_t lowFirst = 0, lowCount = 0;
    Vector3 centre;
    float radius = 0.0f;
    bool low = false;
  };
  // A renderer as it was baked, with its parts.
  struct Member {
    Ref<MeshRenderer> renderer;
    const MeshRenderer* identity = nullptr;  // the set key; only compared, never followed
    Matrix4x4 world;
    Color color;
    bool unlit = false, fog = true;
    float smoothness = 0.0f;
    std::shared_ptr<const Model> model;
    size_t batch = 0;
    std::vector<Piece> pieces;
    bool in = true;
  };

  bool StillStanding(const Member& member) const;
  void Rebuild(const std::vector<MeshRenderer*>& renderers);
  // Rewrites the batch's triangles from the members still in it, each part in its chosen detail.
  void Refill(size_t batch);

  std::vector<int> sceneHandles_;  // the loaded scenes the batches were built for
  std::vector<Batch> batches_;
  std::vector<std::vector<uint32_t>> allIndices_;  // per batch, every member's triangles in every detail
  std::vector<Member> members_;
  std::unordered_set<const MeshRenderer*> held_;
  uint64_t membershipVersion_ = 0;
};

}  // namespace tw
