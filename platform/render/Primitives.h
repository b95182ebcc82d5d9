#pragma once
// Procedural low-poly meshes, y up, centred on the origin unless noted. Each call builds a new
// mesh; the Unit* versions are shared, unit-sized ones that models scale. Every shape but the
// plane is closed and wound clockwise seen from outside (Mesh::closed), so its back faces are culled.
// Round shapes with more than six sides carry a six-sided version for when they are seen small
// (Mesh::lowDetail).

#include <memory>

#include "platform/render/Mesh.h"

namespace tw {

class Primitives {
 public:
  // A grid in the XZ plane with (xSegments + 1) x (zSegments + 1) vertices; 10 x 10 units with 10 segments is the water
  // plane.
  static std::shared_ptr<Mesh> Plane(float width, float depth, int xSegments, int zSegments);
  static std::shared_ptr<Mesh> Box(Vector3 size);
  // Along y, total height `height`.
  static std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments);
  // Base at -height/2, tip at +height/2.
  static std::shared_ptr<Mesh> Cone(float radius, float height, int segments);
  static std::shared_ptr<Mesh> Sphere(float radius, int rings, int segments);
  // Along y, total height `height` (>= 2 * radius).
  static std::shared_ptr<Mesh> Capsule(float radius, float height, int segments);
  // A torus standing in the XY plane (a gate passed along z): ring radius and tube radius.
  static std::shared_ptr<Mesh> Ring(float radius, float tube, int segments, int sides);
  // A boat hull 1 wide, 2 long (bow at +z), deck at y = 0.25, keel at y = -0.25.
  static std::shared_ptr<Mesh> Hull(float bowSharpness);

  // Shared unit shapes (size 1 boxes, radius 0.5 round shapes, height 1).
  static std::shared_ptr<Mesh> UnitBox();
  static std::shared_ptr<Mesh> UnitCylinder();
  static std::shared_ptr<Mesh> UnitCone();
  static std::shared_ptr<Mesh> UnitSphere();
  static std::shared_ptr<Mesh> UnitCapsule();
  static std::shared_ptr<Mesh> UnitRing();
};

}  // namespace tw
