#pragma once
// What the camera sees of the world's meshes this frame, grouped for instanced drawing: every
// copy of one mesh in one group (solid ones in any order, see-through ones farthest first, so
// only neighbours in that order share a group), the standing scenery as its static batches, and
// whatever lies wholly outside the view left out. Built on the CPU; the renderer draws each
// group with one call. Main thread only.

#include <memory>
#include <vector>

#include "platform/render/DrawInstance.h"
#include "platform/render/Frustum.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/StaticBatches.h"

namespace tw {

class RenderQueue {
 public:
  // A run of instances of one mesh: instances()[first .. first + count).
  struct Group {
    std::shared_ptr<Mesh> mesh;
    uint32_t first = 0;
    uint32_t count = 0;
    bool mirrored = false;  // placed through a mirroring transform: its winding is turned over
  };

  // What a queue is for: what a camera sees, or what casts the sun's shadows from frame to frame
  // (solid, lit things that stand on their own: boats, people, machines, props; not the merged
  // scenery, whose shadows the renderer keeps in a map of their own, nor the sea, nor what is too
  // flat or too thin to cast a shadow worth its cost: field marks, wheat stalks).
  enum class Pass { Camera, ShadowCasters };

  // Fills the queue from the frame's renderers; `batches` has been updated for this frame.
  void Build(const std::vector<MeshRenderer*>& renderers, const StaticBatches& batches, const Frustum& view,
             Vector3 cameraPosition, Pass pass = Pass::Camera);

  const std::vector<DrawInstance>& instances() const { return instances_; }
  const std::vector<Group>& opaque() const { return opaque_; }
  // The standing scenery's merged meshes in view (camera pass only), one group of one instance
  // each: world-space vertices coloured per vertex, so drawn without per-instance placement.
  const std::vector<Group>& merged() const { return merged_; }
  const std::vector<Group>& transparent() const { return transparent_; }
  // Water surfaces, drawn with the sea's own shading after the solid world.
  const std::vector<Group>& water() const { return water_; }

  // The wave height (highest vertex over lowest, world units) that draws the full ripple.
  static constexpr float kFullRippleHeight = 0.4f;
  // Casters thinner than this across (world units) or flatter than kFlatCaster are left out.
  static constexpr float kThinCaster = 0.3f;
  static constexpr float kFlatCaster = 0.1f;
  // Mesh copies that will be drawn (static batch members included) and those culled.
  int meshesVisible() const { return visible_; }
  int meshesCulled() const { return culled_; }

 private:
  struct Item {
    std::shared_ptr<Mesh> mesh;
    DrawInstance instance;
    float distance;  // squared, from the camera
    bool mirrored;
  };
  void Add(const std::shared_ptr<Mesh>& mesh, const Matrix4x4& world, Color color, const MeshRenderer& r,
           const Frustum& view, Vector3 cameraPosition);
  void Emit(std::vector<Item>& items, std::vector<Group>& groups);

  std::vector<Item> solid_, seeThrough_, sea_;
  std::vector<DrawInstance> instances_;
  std::vector<Group> merged_, opaque_, transparent_, water_;
  int visible_ = 0, culled_ = 0;
  bool casters_ = false;  // building the shadow casters
};

}  // namespace tw
