#pragma once
// Shader sources. Every body is written once for both GL 3.3 core (desktop) and GLES 3.0 (phones,
// Mesa ES contexts): only the first lines differ — "#version 330 core" or "#version 300 es" followed by
// default precision qualifiers (highp float, which ES fragment shaders require). Inside the bodies
// use only the common subset: in/out, layout(location) on vertex inputs, texture(), dFdx/dFdy,
// and a declared `out vec4 fragColor`.

#include <string>

namespace tw {

class GlShaders {
 public:
  // The version line and precision block for the current context type.
  static std::string Prelude(bool gles);
  // The per-vertex and per-instance inputs of every instanced program, and InstanceWorld().
  static const char* InstanceInputs();
  static std::string MeshVertex();
  // The mesh shader's vertex stage for merged scenery: world-space positions and vertex colours,
  // the material a uniform; no per-instance inputs to fetch for every vertex.
  static const char* MergedMeshVertex();
  static const char* MeshFragment();
  // What the lit fragment shaders share: Shadow(world) is 1 in the sun, less in a caster's shadow.
  static const char* ShadowLookup();
  static std::string ShadowVertex();
  // The merged scenery's depth for the sun's standing shadows: world-space vertices, no instance.
  static const char* StaticShadowVertex();
  // One triangle over the whole target that writes each texel's depth as a depth map holds it
  // (read through a sampler that does not compare, on texture unit 1).
  static const char* DepthCopyVertex();
  static const char* DepthCopyFragment();
  static const char* ShadowFragment();
  static std::string WaterVertex();
  static const char* WaterFragment();
  static const char* SkyVertex();
  static const char* SkyFragment();
  static const char* ParticleVertex();
  static const char* ParticleFragment();
  static const char* UiVertex();
  static const char* UiFragment();
};

}  // namespace tw
