#include "platform/render/GlShaders.h"

namespace tw {

std::string GlShaders::Prelude(bool gles) {
  if (gles) return "#version 300 es\nprecision highp float;\nprecision highp int;\n";
  return "#version 330 core\n";
}

// Instanced: each copy brings its placement, colour and material as per-instance attributes;
// static batches bring their colours per vertex and one identity instance.
const char* GlShaders::InstanceInputs() {
  return R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec4 iWorld0;
layout(location = 3) in vec4 iWorld1;
layout(location = 4) in vec4 iWorld2;
layout(location = 5) in vec4 iWorld3;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 iMaterial;
uniform mat4 uViewProj;
mat4 InstanceWorld() { return mat4(iWorld0, iWorld1, iWorld2, iWorld3); }
)";
}

std::string GlShaders::MeshVertex() {
  return std::string(InstanceInputs()) + R"(
out vec3 vWorld;
flat out vec4 vColor;
flat out vec3 vMaterial;
void main() {
  vec4 w = InstanceWorld() * vec4(aPos, 1.0);
  vWorld = w.xyz;
  vColor = aColor * iColor;
  vMaterial = iMaterial.xyz;
  gl_Position = uViewProj * w;
}
)";
}

const char* GlShaders::MergedMeshVertex() {
  return R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec3 vWorld;
flat out vec4 vColor;
void main() {
  vWorld = aPos;
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";
}

// Faces are shaded flat from screen-space derivatives: the low-poly look needs no per-vertex normals.
// A face takes one colour (its last vertex's: a model's parts and the merged scenery colour whole
// parts), so that only the world position is interpolated; each interpolated value is work in the
// set-up of every triangle, which a software rasteriser does on the submitting thread.
const char* GlShaders::MeshFragment() {
  return R"(
in vec3 vWorld;
flat in vec4 vColor;
#ifdef TW_MERGED
uniform vec3 uMaterial;  // one batch, one material
#define vMaterial uMaterial
#else
flat in vec3 vMaterial;
#endif
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform float uFogDensity;
out vec4 fragColor;
void main() {
  float unlit = vMaterial.x;
  float smoothness = vMaterial.y;
  vec3 n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
  vec3 toCam = normalize(uCameraPos - vWorld);
  if (dot(n, toCam) < 0.0) n = -n;
  vec3 toLight = -uLightDir;
  float sun = max(dot(n, toLight), 0.0) > 0.0 ? Shadow(vWorld) : 1.0;
  float diffuse = max(dot(n, toLight), 0.0) * sun;
  float sky = 0.5 + 0.5 * n.y;
  vec3 lit = vColor.rgb * (uAmbient * (0.6 + 0.4 * sky) + uLightColor * diffuse);
  vec3 h = normalize(toLight + toCam);
  lit += uLightColor * pow(max(dot(n, h), 0.0), 8.0 + 120.0 * smoothness) * smoothness * sun;
  vec3 c = mix(lit, vColor.rgb, unlit);
  float d = length(uCameraPos - vWorld) * uFogDensity * vMaterial.z;
  c = mix(uFogColor, c, clamp(exp(-d * d), 0.0, 1.0));
  fragColor = vec4(c, vColor.a);
}
)";
}

// A 1024 x 1024 depth map seen from the sun over the part of the world around the camera; the
// comparison is filtered over 2 x 2 texels by the hardware (percentage-closer filtering), which
// softens the edge. One lookup, not four: on a software rasteriser four cost a tenth of the frame.
// Without TW_SHADOWS defined everything is in the sun.
const char* GlShaders::ShadowLookup() {
  return R"(
#ifdef TW_SHADOWS
uniform highp sampler2DShadow uShadowMap;
uniform mat4 uLightViewProj;
uniform float uShadowStrength;
float Shadow(vec3 world) {
  if (uShadowStrength <= 0.0) return 1.0;
  vec4 p = uLightViewProj * vec4(world, 1.0);
  vec3 s = p.xyz / p.w * 0.5 + 0.5;
  if (s.x <= 0.0 || s.x >= 1.0 || s.y <= 0.0 || s.y >= 1.0 || s.z >= 1.0) return 1.0;
  return mix(1.0, texture(uShadowMap, vec3(s.xy, s.z - 0.0015)), uShadowStrength);
}
#else
float Shadow(vec3 world) { return 1.0; }
#endif
)";
}

std::string GlShaders::ShadowVertex() {
  return std::string(InstanceInputs()) + R"(
void main() {
  gl_Position = uViewProj * (InstanceWorld() * vec4(aPos, 1.0));
}
)";
}

const char* GlShaders::StaticShadowVertex() {
  return R"(
layout(location = 0) in vec3 aPos;
uniform mat4 uViewProj;
void main() {
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";
}

const char* GlShaders::DepthCopyVertex() {
  return R"(
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";
}

const char* GlShaders::DepthCopyFragment() {
  return R"(
uniform highp sampler2D uDepth;
void main() {
  gl_FragDepth = texelFetch(uDepth, ivec2(gl_FragCoord.xy), 0).r;
}
)";
}

const char* GlShaders::ShadowFragment() {
  return R"(
void main() {}
)";
}

// The sea: the mesh shader's instance layout plus the vertices' own normals (location 8), taken
// in the grid's space so that a wide sea keeps its waves' slopes instead of flattening them by its
// scale; three ripple trains moving with time bend them as strongly as the waves stand high.
std::string GlShaders::WaterVertex() {
  return std::string(InstanceInputs()) + R"(
layout(location = 8) in vec3 aNormal;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
flat out vec4 vMaterial;
void main() {
  vec4 w = InstanceWorld() * vec4(aPos, 1.0);
  vWorld = w.xyz;
  vNormal = aNormal.y < 0.0 ? -aNormal : aNormal;
  vColor = aColor * iColor;
  vMaterial = iMaterial;
  gl_Position = uViewProj * w;
}
)";
}

const char* GlShaders::WaterFragment() {
  return R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
flat in vec4 vMaterial;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
uniform vec3 uHorizon;
uniform float uFogDensity;
uniform float uTime;
out vec4 fragColor;
vec2 Ripple(vec2 p, vec2 dir, float frequency, float speed, float height) {
  return dir * (cos(dot(p, dir) * frequency + uTime * speed) * height * frequency);
}
void main() {
  float waves = vMaterial.w;
  vec2 p = vWorld.xz;
  vec2 slope = Ripple(p, vec2(0.8, 0.6), 0.45, 1.7, 0.3) + Ripple(p, vec2(-0.47, 0.88), 0.8, 2.3, 0.15) +
               Ripple(p, vec2(0.96, -0.28), 1.6, 3.1, 0.06);
  vec3 n = normalize(normalize(vNormal) + vec3(-slope.x, 0.0, -slope.y) * waves);
  vec3 toCam = normalize(uCameraPos - vWorld);
  vec3 toLight = -uLightDir;
  float sun = Shadow(vWorld);
  float diffuse = max(dot(n, toLight), 0.0) * sun;
  vec3 c = vColor.rgb * (uAmbient * 0.8 + uLightColor * (0.3 * (0.5 + 0.5 * sun) + 0.7 * diffuse));
  // Towards the horizon the sea mirrors the sky.
  float fresnel = pow(1.0 - clamp(dot(n, toCam), 0.0, 1.0), 5.0);
  c = mix(c, uHorizon, 0.05 + 0.6 * fresnel);
  vec3 h = normalize(toLight + toCam);
  c += uLightColor * (pow(max(dot(n, h), 0.0), 220.0) * 1.4 + pow(max(dot(n, h), 0.0), 24.0) * 0.08) * sun;
  float d = length(uCameraPos - vWorld) * uFogDensity * vMaterial.z;
  c = mix(uHorizon, c, clamp(exp(-d * d), 0.0, 1.0));
  fragColor = vec4(c, vColor.a);
}
)";
}

const char* GlShaders::SkyVertex() {
  return R"(
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
out vec3 vRay;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  // The far plane's point under this corner, less the eye: affine across the screen, so it is
  // interpolated exactly and each pixel only normalises it.
  vec4 far = uInvViewProj * vec4(p, 1.0, 1.0);
  vRay = far.xyz / far.w - uCameraPos;
  // On the far plane itself: the depth test leaves the sky only where nothing else was drawn.
  gl_Position = vec4(p, 1.0, 1.0);
}
)";
}

const char* GlShaders::SkyFragment() {
  return R"(
in vec3 vRay;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunColor;
uniform vec3 uSunDir;
uniform float uStars;
out vec4 fragColor;
void main() {
  vec3 dir = normalize(vRay);
  float e = dir.y;
  vec3 c = e >= 0.0 ? mix(uHorizon, uZenith, pow(clamp(e, 0.0, 1.0), 0.55))
                    : mix(uHorizon, uGround, clamp(-e * 6.0, 0.0, 1.0));
  float s = max(dot(dir, -uSunDir), 0.0);
  float s8 = s * s;
  s8 *= s8;
  s8 *= s8;
  c += uSunColor * (smoothstep(0.9990, 0.9995, s) * 0.9 + s8 * s8 * s8 * 0.25);  // s to the 24th
  if (uStars > 0.5 && e > 0.05) {
    vec3 cell = floor(dir * 220.0);
    float h = fract(sin(dot(cell, vec3(12.9898, 78.233, 45.164))) * 43758.5453);
    c += vec3(step(0.9975, h) * 0.85);
  }
  fragColor = vec4(c, 1.0);
}
)";
}

const char* GlShaders::ParticleVertex() {
  return R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aShape;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
flat out float vShape;
void main() {
  vUv = aUv;
  vColor = aColor;
  vShape = aShape;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";
}

const char* GlShaders::ParticleFragment() {
  return R"(
in vec2 vUv;
in vec4 vColor;
flat in float vShape;
out vec4 fragColor;
// A soft disc (shape 0) or a thin ring at its rim (shape 1).
void main() {
  float r = length(vUv * 2.0 - 1.0);
  float disc = 1.0 - smoothstep(0.5, 1.0, r);
  float ring = smoothstep(0.62, 0.8, r) * (1.0 - smoothstep(0.86, 1.0, r));
  float a = vColor.a * mix(disc, ring, vShape);
  if (a <= 0.003) discard;
  fragColor = vec4(vColor.rgb, a);
}
)";
}

const char* GlShaders::UiVertex() {
  return R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";
}

const char* GlShaders::UiFragment() {
  return R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
  fragColor = texture(uTex, vUv) * vColor;
}
)";
}

}  // namespace tw
