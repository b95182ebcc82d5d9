#include "platform/render/GlRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <unordered_map>

#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/GlDraw.h"
#include "platform/render/GlShaders.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderQueue.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/StaticBatches.h"
#include "platform/render/UiAtlas.h"
#include "platform/render/UiBatches.h"
#include "platform/ui/UIPainter.h"

namespace tw {

namespace {

GLuint Compile(GLenum kind, const std::string& source, std::string& error) {
  GLuint s = glCreateShader(kind);
  const char* src = source.c_str();
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(s, sizeof(log), nullptr, log);
    error = log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

struct Program {
  GLuint id = 0;
  std::unordered_map<std::string, GLint> uniforms;
  GLint U(const char* name) {
    auto it = uniforms.find(name);
    if (it != uniforms.end()) return it->second;
    GLint loc = glGetUniformLocation(id, name);
    uniforms[name] = loc;
    return loc;
  }
};

bool Link(Program& p, bool gles, const std::string& vs, const std::string& fs, const char* name) {
  std::string error;
  std::string prelude = GlShaders::Prelude(gles);
  GLuint v = Compile(GL_VERTEX_SHADER, prelude + vs, error);
  GLuint f = v ? Compile(GL_FRAGMENT_SHADER, prelude + fs, error) : 0;
  if (!v || !f) {
    Log::Error(std::string("Renderer: the ") + name + " shader does not compile: " + error);
    if (v) glDeleteShader(v);
    return false;
  }
  p.id = glCreateProgram();
  glAttachShader(p.id, v);
  glAttachShader(p.id, f);
  glLinkProgram(p.id);
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(p.id, sizeof(log), nullptr, log);
    Log::Error(std::string("Renderer: the ") + name + " shader does not link: " + log);
    return false;
  }
  return true;
}

struct GpuMesh {
  std::weak_ptr<Mesh> source;
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLuint cbo = 0;  // vertex colours, when the mesh has them
  GLuint nbo = 0;  // smooth normals from the vertices, for meshes drawn as water
  uint64_t version = 0;
  uint64_t verticesVersion = 0;
  GLsizei count = 0;
};

struct GpuTexture {
  std::weak_ptr<Texture2D> source;
  GLuint id = 0;
  uint64_t version = 0;
  std::optional<Vector2> white;  // a white texel's uv, looked for at whiteVersion
  uint64_t whiteVersion = 0;
  bool whiteLooked = false;
};

// A UI texture's copy in the shared UI atlas, as it was last sent there.
struct AtlasCopy {
  std::weak_ptr<Texture2D> source;
  uint64_t version = 0;
  uint64_t generation = 0;  // the atlas's packing it was sent for
  int width = 0, height = 0, rows = 0;
  bool placed = false;
  bool refused = false;  // too big, or no room: drawn from its own texture (looked at again now and then)
};

constexpr int kUiAtlasLimit = 2048;     // texels per side, the most every GL ES 3.0 device takes
constexpr uint64_t kAtlasWhiteKey = 0;  // texture ids start at 1

void SetMatrix(GLint loc, const Matrix4x4& m) { glUniformMatrix4fv(loc, 1, GL_FALSE, m.m); }
void SetColor3(GLint loc, Color c) { glUniform3f(loc, c.r, c.g, c.b); }

// Where the frame is seen from: the main camera's matrices and axes for this frame.
struct View {
  Matrix4x4 viewProj;
  Vector3 position;
  Vector3 right, up;  // for camera-facing particles
};

// The light the world is lit by this frame.
struct Sun {
  Vector3 direction;  // the way the light travels
  Color color;        // already scaled by intensity
};

View MakeView(const Camera& camera, int width, int height) {
  float aspect = static_cast<float>(width) / static_cast<float>(height);
  Matrix4x4 view = camera.worldToCameraMatrix();
  return View{camera.ProjectionMatrix(aspect) * view, camera.transform().position(), camera.transform().right(),
              camera.transform().up()};
}

// The brightest enabled Light, else the sky's own sun.
Sun FindSun(Engine& engine, const SkyPreset& sky) {
  Sun sun{sky.sunDirection, sky.sunColor * sky.sunIntensity};
  float best = -1.0f;
  for (Light* l : engine.FindObjectsOfType<Light>()) {
    if (!l->enabled() || l->intensity <= best) continue;
    best = l->intensity;
    sun.direction = l->transform().forward();
    sun.color = Color{l->color.r * l->intensity, l->color.g * l->intensity, l->color.b * l->intensity, 1.0f};
  }
  return sun;
}

constexpr int kParticleVertexFloats = 10;  // position, uv, colour, shape (0 a soft disc, 1 a ring)

// One stream of quads for every enabled system: camera-facing, or lying flat for the rings on the
// water, which widen from a fifth of their size and fade out.
std::vector<float> BuildParticleQuads(Engine& engine, const View& view, FrameStats& stats) {
  std::vector<float> pv;
  for (ParticleSystem* ps : engine.FindObjectsOfType<ParticleSystem>()) {
    if (!ps->enabled()) continue;
    for (const Particle& p : ps->particles()) {
      float life = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
      Color c = ps->startColor;
      Vector3 ax, ay;
      if (p.ring) {
        c.a *= 1.0f - life;
        const float half = p.size * 0.5f * (0.2f + 0.8f * life);
        ax = Vector3{half, 0, 0};
        ay = Vector3{0, 0, half};
      } else {
        c.a *= 1.0f + (ps->endAlpha - 1.0f) * life;
        ax = view.right * (p.size * 0.5f);
        ay = ps->stretch && p.velocity.sqrMagnitude() > 0.0f ? p.velocity * 0.03f : view.up * (p.size * 0.5f);
      }
      const float shape = p.ring ? 1.0f : 0.0f;
      const Vector3 corners[4] = {p.position - ax - ay, p.position + ax - ay, p.position + ax + ay,
                                  p.position - ax + ay};
      const float uvs[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
      for (int k : {0, 1, 2, 0, 2, 3}) {
        pv.insert(pv.end(),
                  {corners[k].x, corners[k].y, corners[k].z, uvs[k][0], uvs[k][1], c.r, c.g, c.b, c.a, shape});
      }
      ++stats.particles;
    }
  }
  return pv;
}

}  // namespace

constexpr int kShadowMapSize = 1024;    // texels per side
constexpr float kShadowRadius = 40.0f;  // world units from the camera's shadowed square's centre to its sides
constexpr float kShadowDepth = 240.0f;  // world units the sun's view reaches
// The sun's map stands still on a grid in the sun's view and moves by whole steps of 64 texels:
// between steps its texels do not slide over the world (shadow edges do not shimmer), and the
// scenery's standing shadows are drawn again only when it steps. It reaches half a step farther
// than the camera needs on every side, so wherever the grid puts it, it covers that square.
constexpr float kShadowMapRadius = 44.0f;  // world units from the map's centre to its sides
constexpr float kShadowSnap = 2.0f * kShadowMapRadius / kShadowMapSize * 64.0f;  // 5.5 units
static_assert(kShadowSnap * 0.5f <= kShadowMapRadius - kShadowRadius, "the snapped map covers the needed square");
// Along the rays the map's depth range (half of kShadowDepth each way) is far more than anything
// near the square reaches, so it moves by coarser steps: 100 units at least either way stay.
constexpr float kShadowDepthSnap = 40.0f;

struct GlRenderer::Impl {
  bool ok = false;
  bool gles = false;
  Program mesh, meshShadowed, merged, mergedShadowed, water, waterShadowed, shadow, staticShadow, depthCopy, sky,
      particle, ui;
  Program* lit = &mesh;                 // this frame's mesh program: with shadows only while something casts
  Program* scenery = &merged;           // and its program for the merged scenery
  Program* sea = &water;                // and its water program
  GLuint shadowMap = 0, shadowFbo = 0;  // the sun's depth map, kShadowMapSize square
  // The merged scenery's depth as the sun sees it, drawn again only when what it was drawn for
  // changes; each frame starts the sun's map from a copy of it, and frames where nothing else
  // casts read it directly.
  GLuint staticShadowMap = 0, staticShadowFbo = 0;
  GLuint depthSampler = 0;  // reads a depth map's values as they are (no comparison), for the copy
  struct StaticShadowKey {
    Matrix4x4 sunViewProj;
    std::string sky;
    uint64_t batches = 0;
    bool operator==(const StaticShadowKey&) const = default;
  };
  std::optional<StaticShadowKey> staticShadowFor;  // what the static map holds; none before the first
  bool staticShadowCasts = false;                  // whether any scenery stood in it
  RenderQueue casters;
  GLuint emptyVao = 0;
  GLuint particleVao = 0, particleVbo = 0;
  GLuint uiVao = 0, uiVbo = 0, uiIbo = 0;
  GLuint white = 0;
  std::unordered_map<uint64_t, GpuMesh> meshes;
  std::unordered_map<uint64_t, GpuTexture> textures;
  GLuint instanceVbo = 0;
  UIDrawList uiList;
  std::vector<UIVertex> uiVertices;  // the list's vertices as drawn (flat runs pointed at white texels)
  // The shared UI atlas: its layout (none when the context cannot hold one), its GPU texture and
  // what of each UI texture it holds.
  std::unique_ptr<UiAtlas> atlas;
  bool atlasOn = true;
  GLuint atlasTexture = 0;
  std::unordered_map<uint64_t, AtlasCopy> atlasCopies;
  uint64_t atlasWhiteGeneration = 0;
  bool atlasWhiteSent = false;
  Vector2 atlasWhite;
  StaticBatches staticBatches;
  RenderQueue queue;
  float resolutionScale = 1.0f;
  bool faceCulling = true;
  RenderTarget worldTarget;  // the world below the frame's size, when scaled
  int frame = 0;

  // The GPU copy of the mesh, uploaded again when it changed; water also gets normals from its heights.
  GpuMesh& Upload(const std::shared_ptr<Mesh>& m, bool withNormals = false) {
    GpuMesh& g = meshes[m->id()];
    if (withNormals && !g.nbo) g.version = g.verticesVersion = 0;  // first drawn as water: upload with normals
    if (!g.vao) {
      glGenVertexArrays(1, &g.vao);
      glGenBuffers(1, &g.vbo);
      glGenBuffers(1, &g.ibo);
      glBindVertexArray(g.vao);
      glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
      glEnableVertexAttribArray(0);
      glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vector3), nullptr);
      // The per-instance attributes read the instance buffer; each group points them at its run.
      for (GLuint a = 2; a < 8; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
      }
      g.source = m;
    }
    if (g.version == m->version()) return g;
    glBindVertexArray(g.vao);
    // When only the triangles changed (merged scenery losing a member or changing its detail), the
    // vertices stay as sent. Water normals follow the triangles, so water sends everything again.
    if (g.verticesVersion != m->verticesVersion() || g.nbo) {
      glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m->vertices().size() * sizeof(Vector3)),
                   m->vertices().data(), GL_DYNAMIC_DRAW);
      if (!m->colors().empty()) {
        if (!g.cbo) glGenBuffers(1, &g.cbo);
        glBindBuffer(GL_ARRAY_BUFFER, g.cbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m->colors().size() * sizeof(Color)), m->colors().data(),
                     GL_DYNAMIC_DRAW);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Color), nullptr);
      } else {
        glDisableVertexAttribArray(1);
      }
      if (withNormals) {
        if (!g.nbo) glGenBuffers(1, &g.nbo);
        const std::vector<Vector3> normals = Mesh::SmoothNormals(m->vertices(), m->triangles());
        glBindBuffer(GL_ARRAY_BUFFER, g.nbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(normals.size() * sizeof(Vector3)), normals.data(),
                     GL_DYNAMIC_DRAW);
        glEnableVertexAttribArray(8);
        glVertexAttribPointer(8, 3, GL_FLOAT, GL_FALSE, sizeof(Vector3), nullptr);
      }
      g.verticesVersion = m->verticesVersion();
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m->triangles().size() * sizeof(uint32_t)),
                 m->triangles().data(), GL_DYNAMIC_DRAW);
    g.count = static_cast<GLsizei>(m->triangles().size());
    g.version = m->version();
    return g;
  }

  GLuint Texture(const std::shared_ptr<Texture2D>& t) {
    if (!t || t->width() == 0 || t->height() == 0) return white;
    GpuTexture& g = textures[t->id()];
    if (!g.id) {
      glGenTextures(1, &g.id);
      glBindTexture(GL_TEXTURE_2D, g.id);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      g.source = t;
    }
    if (g.version != t->version()) {
      glBindTexture(GL_TEXTURE_2D, g.id);
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width(), t->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   t->pixels().data());
      g.version = t->version();
    }
    return g.id;
  }

  // GPU copies of meshes and textures nobody holds any more are released every few seconds.
  // Called once a frame.
  void Collect() {
    if (++frame % 120 != 0) return;
    for (auto it = meshes.begin(); it != meshes.end();) {
      if (it->second.source.expired()) {
        glDeleteVertexArrays(1, &it->second.vao);
        glDeleteBuffers(1, &it->second.vbo);
        glDeleteBuffers(1, &it->second.ibo);
        if (it->second.cbo) glDeleteBuffers(1, &it->second.cbo);
        if (it->second.nbo) glDeleteBuffers(1, &it->second.nbo);
        it = meshes.erase(it);
      } else {
        ++it;
      }
    }
    for (auto it = textures.begin(); it != textures.end();) {
      if (it->second.source.expired()) {
        glDeleteTextures(1, &it->second.id);
        it = textures.erase(it);
      } else {
        ++it;
      }
    }
    for (auto it = atlasCopies.begin(); it != atlasCopies.end();) {
      if (it->second.source.expired()) {
        if (atlas) atlas->Remove(it->first);
        it = atlasCopies.erase(it);
      } else {
        it->second.refused = false;  // room may have been freed since
        ++it;
      }
    }
  }

  // Sends `rows` rows of RGBA pixels, `width` wide, into the atlas at `slot`, its border around it.
  void SendToAtlas(const UiAtlas::Slot& slot, const uint8_t* pixels, int width, int rows) {
    const int pad = atlas->padding();
    const std::vector<uint8_t> padded = UiAtlas::Padded(pixels, width, rows, pad);
    if (padded.empty()) return;
    glBindTexture(GL_TEXTURE_2D, atlasTexture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, slot.x - pad, slot.y - pad, width + 2 * pad, rows + 2 * pad, GL_RGBA,
                    GL_UNSIGNED_BYTE, padded.data());
  }

  bool AtlasCopyCurrent(const AtlasCopy& c, const Texture2D& t) const {
    return c.placed && c.generation == atlas->generation() && c.version == t.version() && c.width == t.width() &&
           c.height == t.height() && c.rows == t.usedRows();
  }

  // Puts the texture into the atlas, or brings its copy there up to date; a texture too big for
  // it, or one there is no room for, stays out.
  void SendToAtlas(const std::shared_ptr<Texture2D>& t) {
    AtlasCopy& c = atlasCopies[t->id()];
    if (AtlasCopyCurrent(c, *t)) return;
    const int w = t->width(), h = t->height(), rows = t->usedRows();
    if (c.refused && c.width == w && c.height == h && c.rows == rows) return;
    c.source = t;
    c.width = w;
    c.height = h;
    c.rows = rows;
    c.placed = false;
    const int limit = atlas->size() / 2;
    if (w <= 0 || rows <= 0 || w > limit || rows > limit || t->pixels().size() < static_cast<size_t>(w) * h * 4) {
      atlas->Remove(t->id());
      c.refused = true;
      return;
    }
    // A picture filled from the top down (the glyph atlas) gets room to grow into, so that its
    // new rows seldom move it.
    int reserve = rows;
    if (rows < h) {
      reserve = 64;
      while (reserve < rows) reserve *= 2;
      reserve = std::min({reserve, h, limit});
    }
    const std::optional<UiAtlas::Slot> slot = atlas->Place(t->id(), w, reserve);
    if (!slot) {
      c.refused = true;
      return;
    }
    SendToAtlas(*slot, t->pixels().data(), w, rows);
    c.version = t->version();
    c.generation = atlas->generation();
    c.placed = true;
    c.refused = false;
  }

  // Makes the atlas hold the list's textures and its white block; false when it cannot be used.
  bool PrepareAtlas(const UIDrawList& list) {
    if (!atlasOn || !atlas) return false;
    if (!atlasTexture) {
      glGenTextures(1, &atlasTexture);
      glBindTexture(GL_TEXTURE_2D, atlasTexture);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, atlas->size(), atlas->size(), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    // Packing the atlas again moves what was sent before in this pass, so the pass runs again
    // until nothing moves (the second time everything is in place or left out).
    for (int pass = 0; pass < 3; ++pass) {
      const uint64_t generation = atlas->generation();
      constexpr int kWhite = 4;
      const std::optional<UiAtlas::Slot> white = atlas->Place(kAtlasWhiteKey, kWhite, kWhite);
      if (!white) return false;
      if (!atlasWhiteSent || atlasWhiteGeneration != atlas->generation()) {
        const std::vector<uint8_t> px(kWhite * kWhite * 4, 255);
        SendToAtlas(*white, px.data(), kWhite, kWhite);
        atlasWhiteGeneration = atlas->generation();
        atlasWhiteSent = true;
      }
      const float size = static_cast<float>(atlas->size());
      atlasWhite = Vector2{(white->x + kWhite * 0.5f) / size, (white->y + kWhite * 0.5f) / size};
      for (const UIBatch& b : list.batches()) {
        if (b.texture && !b.clip && b.indexCount > 0) SendToAtlas(b.texture);
      }
      if (generation == atlas->generation()) return true;
    }
    return false;
  }

  // Where the texture's up-to-date copy sits in the atlas, or nullopt.
  std::optional<UiBatches::AtlasPlace> AtlasPlaceOf(const Texture2D& t) const {
    auto it = atlasCopies.find(t.id());
    if (it == atlasCopies.end() || !AtlasCopyCurrent(it->second, t) || t.height() <= 0) return std::nullopt;
    const std::optional<UiAtlas::Slot> slot = atlas->Find(t.id());
    if (!slot) return std::nullopt;
    const float size = static_cast<float>(atlas->size());
    return UiBatches::AtlasPlace{Vector2{slot->x / size, slot->y / size}, Vector2{t.width() / size, t.height() / size},
                                 static_cast<float>(it->second.rows) / static_cast<float>(t.height())};
  }

  // Where the texture holds a white texel, so that flat geometry can be drawn with it.
  std::optional<Vector2> WhiteTexelOf(const Texture2D& t) {
    GpuTexture& g = textures[t.id()];
    if (!g.whiteLooked || g.whiteVersion != t.version()) {
      g.white = UiBatches::FindWhiteTexel(t);
      g.whiteVersion = t.version();
      g.whiteLooked = true;
    }
    return g.white;
  }

  void DrawList(const UIDrawList& list, int height, FrameStats& stats) {
    if (list.empty()) return;
    uiVertices = list.vertices();
    const UiBatches::Atlas shared{[this](const Texture2D& t) { return AtlasPlaceOf(t); }, atlasWhite};
    const bool withAtlas = PrepareAtlas(list);
    const std::vector<UiBatches::Draw> draws = UiBatches::Merge(
        list, uiVertices, [this](const Texture2D& t) { return WhiteTexelOf(t); }, withAtlas ? &shared : nullptr);
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiVertices.size() * sizeof(UIVertex)), uiVertices.data(),
                 GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.indices().size() * sizeof(uint32_t)),
                 list.indices().data(), GL_STREAM_DRAW);
    for (const UiBatches::Draw& d : draws) {
      if (d.clip) {
        glEnable(GL_SCISSOR_TEST);
        // Scissor boxes count from the bottom-left corner.
        glScissor(static_cast<GLint>(d.clip->x), static_cast<GLint>(height - d.clip->yMax()),
                  static_cast<GLsizei>(std::max(0.0f, d.clip->width)),
                  static_cast<GLsizei>(std::max(0.0f, d.clip->height)));
      } else {
        glDisable(GL_SCISSOR_TEST);
      }
      glBindTexture(GL_TEXTURE_2D, d.atlas ? atlasTexture : Texture(d.texture));
      GlDraw::Elements(static_cast<int>(d.indexCount), d.firstIndex);
    }
    glDisable(GL_SCISSOR_TEST);
    stats.uiTriangles += static_cast<int>(list.indices().size() / 3);
  }

  // A depth map of the sun's, compared in the lit shaders on texture unit 1, and its framebuffer;
  // false (nothing made) when the context cannot draw into one.
  static bool MakeShadowMap(GLuint& texture, GLuint& fbo) {
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
      glDeleteFramebuffers(1, &fbo);
      glDeleteTextures(1, &texture);
      fbo = texture = 0;
    }
    return complete;
  }

  void MakeShadowMaps() {
    if (!MakeShadowMap(shadowMap, shadowFbo)) {
      Log::Warning("Renderer: no shadow map on this context; the world is drawn without shadows");
    } else if (!MakeShadowMap(staticShadowMap, staticShadowFbo)) {
      Log::Warning("Renderer: no second shadow map on this context; the merged scenery casts no shadow");
    } else {
      glGenSamplers(1, &depthSampler);
      glSamplerParameteri(depthSampler, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
      glSamplerParameteri(depthSampler, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
      glSamplerParameteri(depthSampler, GL_TEXTURE_COMPARE_MODE, GL_NONE);
    }
  }

  // The sun's view of a square of the world around where the camera looks, its centre on the
  // sun's grid (so that the matrix changes only when the camera's square crosses a step).
  static Matrix4x4 SunViewProjection(const Camera& camera, const Sun& sun) {
    const Vector3 forward = camera.transform().forward();
    const Vector3 wanted = camera.transform().position() + forward * (kShadowRadius * 0.6f);
    const Vector3 up = std::fabs(sun.direction.y) > 0.99f ? Vector3::forward() : Vector3::up();
    // The grid's axes are the sun's view's own.
    const Matrix4x4 axes = Matrix4x4::LookAtView(Vector3::zero(), sun.direction, up);
    Vector3 cell = axes.MultiplyPoint3x4(wanted);
    cell = Vector3{std::round(cell.x / kShadowSnap) * kShadowSnap, std::round(cell.y / kShadowSnap) * kShadowSnap,
                   std::round(cell.z / kShadowDepthSnap) * kShadowDepthSnap};
    const Vector3 centre = axes.inverse().MultiplyPoint3x4(cell);
    const Matrix4x4 view = Matrix4x4::LookAtView(centre - sun.direction * kShadowDepth * 0.5f, centre, up);
    return Matrix4x4::Ortho(-kShadowMapRadius, kShadowMapRadius, -kShadowMapRadius, kShadowMapRadius, 0.5f,
                            kShadowDepth) *
           view;
  }

  // Binds a depth map's framebuffer with the state the sun's passes draw with.
  static void BeginDepthPass(GLuint fbo) {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, kShadowMapSize, kShadowMapSize);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
  }

  // The merged scenery's depth in the sun's box, each batch culled against it, into the static
  // map. Lit batches cast; unlit ones (glowing signs, markings) do not, as unlit models do not.
  void DrawStaticShadowMap(const Matrix4x4& sunViewProj, FrameStats& stats) {
    const Frustum box = Frustum::FromViewProjection(sunViewProj);
    std::vector<const StaticBatches::Batch*> casting;
    for (const StaticBatches::Batch& b : staticBatches.batches()) {
      if (b.instance.unlit > 0.5f || b.mesh->triangles().empty() || !box.Intersects(b.bounds)) continue;
      casting.push_back(&b);
    }
    staticShadowCasts = !casting.empty();
    if (casting.empty()) return;  // nothing to clear for: the map is not read
    const int64_t drawsBefore = GlDraw::count();
    BeginDepthPass(staticShadowFbo);
    glClear(GL_DEPTH_BUFFER_BIT);
    glUseProgram(staticShadow.id);
    SetMatrix(staticShadow.U("uViewProj"), sunViewProj);
    for (const StaticBatches::Batch* b : casting) {
      CullFacesOf(*b->mesh, false, true);  // baked in world space, wound as seen unmirrored
      const GpuMesh& g = Upload(b->mesh);
      glBindVertexArray(g.vao);
      GlDraw::Elements(g.count);
    }
    glDisable(GL_CULL_FACE);
    glDisable(GL_POLYGON_OFFSET_FILL);
    stats.staticShadowDrawCalls = static_cast<int>(GlDraw::count() - drawsBefore);
  }

  // The standing map's depth into the bound one, texel for texel, by one triangle over it: the
  // rasteriser's threads do the copy. (A glBlitFramebuffer of the depth copies the same on GL ES
  // 3.0, but llvmpipe does that copy on the submitting thread: 0.6 ms of a level's frame.)
  void CopyStaticShadowMap() {
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_CULL_FACE);
    glDepthFunc(GL_ALWAYS);
    glUseProgram(depthCopy.id);
    glUniform1i(depthCopy.U("uDepth"), 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, staticShadowMap);
    glBindSampler(1, depthSampler);
    glBindVertexArray(emptyVao);
    GlDraw::Triangles(0, 3);
    glBindSampler(1, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_POLYGON_OFFSET_FILL);
  }

  // Depth of the casters near the camera as the sun sees them: the merged scenery's from the
  // static map (drawn again first if what it was drawn for changed), then every caster that stands
  // on its own on top. Returns the map the frame reads, 0 when nothing casts there.
  GLuint DrawShadowMap(const std::vector<MeshRenderer*>& renderers, const Matrix4x4& sunViewProj, const SkyPreset& sky,
                       FrameStats& stats) {
    if (!shadowFbo) return 0;
    // Neither map is read while either is drawn.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    bool scenery = false;
    if (staticShadowFbo) {
      const StaticShadowKey key{sunViewProj, sky.name, staticBatches.membershipVersion()};
      if (staticShadowFor != key) {
        DrawStaticShadowMap(sunViewProj, stats);
        staticShadowFor = key;
      }
      scenery = staticShadowCasts;
    }
    casters.Build(renderers, staticBatches, Frustum::FromViewProjection(sunViewProj), Vector3::zero(),
                  RenderQueue::Pass::ShadowCasters);
    if (casters.opaque().empty()) return scenery ? staticShadowMap : 0;
    BeginDepthPass(shadowFbo);
    if (scenery) {
      CopyStaticShadowMap();
    } else {
      glClear(GL_DEPTH_BUFFER_BIT);
    }
    glUseProgram(shadow.id);
    SetMatrix(shadow.U("uViewProj"), sunViewProj);
    const std::vector<DrawInstance>& instances = casters.instances();
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(DrawInstance)), instances.data(),
                 GL_STREAM_DRAW);
    DrawGroups(casters.opaque(), false, true);
    glDisable(GL_POLYGON_OFFSET_FILL);
    return shadowMap;
  }

  // Points a lit program at this frame's shadow map (strength 0: no shadow this frame).
  void BindShadow(Program& p, const Matrix4x4& sunViewProj, float strength) {
    SetMatrix(p.U("uLightViewProj"), sunViewProj);
    glUniform1f(p.U("uShadowStrength"), strength);
    glUniform1i(p.U("uShadowMap"), 1);
  }

  // ---- The phases of a frame, in the order Draw runs them ----

  // Resets the state every pass starts from.
  void PrepareFrame(int width, int height) {
    glViewport(0, 0, width, height);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glActiveTexture(GL_TEXTURE0);
  }

  // The camera's solid colour, else the sky's horizon (what shows wherever the sky is not drawn);
  // a dark grey when no camera draws.
  void ClearTarget(const Camera* camera, const SkyPreset& sky) {
    Color clear = camera ? (camera->clearFlags == CameraClearFlags::SolidColor ? camera->backgroundColor : sky.horizon)
                         : Color{0.05f, 0.06f, 0.08f, 1.0f};
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }

  // One full-screen triangle on the far plane, drawn once the solid world (and an opaque sea) is
  // in: the depth test leaves it only the pixels nothing else covers, so its shading, the
  // costliest per pixel, is not spent under the world. Depth is left as it was; the mesh program
  // is bound again at the end.
  void DrawSky(const View& view, const SkyPreset& skyPreset, const Sun& sun) {
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glUseProgram(sky.id);
    SetMatrix(sky.U("uInvViewProj"), view.viewProj.inverse());
    glUniform3f(sky.U("uCameraPos"), view.position.x, view.position.y, view.position.z);
    SetColor3(sky.U("uZenith"), skyPreset.zenith);
    SetColor3(sky.U("uHorizon"), skyPreset.horizon);
    SetColor3(sky.U("uGround"), skyPreset.ground);
    SetColor3(sky.U("uSunColor"), skyPreset.sunColor);
    glUniform3f(sky.U("uSunDir"), sun.direction.x, sun.direction.y, sun.direction.z);
    glUniform1f(sky.U("uStars"), skyPreset.stars ? 1.0f : 0.0f);
    glBindVertexArray(emptyVao);
    GlDraw::Triangles(0, 3);
    glDepthMask(GL_TRUE);
    glUseProgram(lit->id);
  }

  // The camera, sun and fog a lit program (the mesh or the water one, bound) draws with.
  static void SetLighting(Program& p, const View& view, const SkyPreset& skyPreset, const Sun& sun, bool fogOn) {
    SetMatrix(p.U("uViewProj"), view.viewProj);
    glUniform3f(p.U("uLightDir"), sun.direction.x, sun.direction.y, sun.direction.z);
    SetColor3(p.U("uLightColor"), sun.color);
    SetColor3(p.U("uAmbient"), skyPreset.ambient);
    glUniform3f(p.U("uCameraPos"), view.position.x, view.position.y, view.position.z);
    glUniform1f(p.U("uFogDensity"), fogOn ? skyPreset.fogDensity : 0.0f);
  }

  // Binds the mesh program with this frame's camera, light and fog, and uploads the frame's instances.
  void BeginMeshes(const View& view, const SkyPreset& skyPreset, const Sun& sun, bool fogOn) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glUseProgram(lit->id);
    SetLighting(*lit, view, skyPreset, sun, fogOn);
    SetColor3(lit->U("uFogColor"), skyPreset.fogColor);
    // Meshes without vertex colours read this constant white.
    glVertexAttrib4f(1, 1.0f, 1.0f, 1.0f, 1.0f);
    const std::vector<DrawInstance>& instances = queue.instances();
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(DrawInstance)), instances.data(),
                 GL_STREAM_DRAW);
  }

  // With `cullBackFaces`, the faces a closed mesh turns away from the view are skipped (its front
  // faces are clockwise on screen, counter-clockwise through a mirroring placement): they are
  // hidden behind its front ones, and skipping them halves the triangles set up. Open meshes draw
  // both sides.
  void CullFacesOf(const Mesh& mesh, bool mirrored, bool cullBackFaces) {
    if (cullBackFaces && faceCulling && mesh.closed()) {
      glEnable(GL_CULL_FACE);
      glFrontFace(mirrored ? GL_CCW : GL_CW);
    } else {
      glDisable(GL_CULL_FACE);
    }
  }
  void CullFacesOf(const RenderQueue::Group& group, bool cullBackFaces) {
    CullFacesOf(*group.mesh, group.mirrored, cullBackFaces);
  }

  // One instanced call per group.
  void DrawGroups(const std::vector<RenderQueue::Group>& groups, bool withNormals = false, bool cullBackFaces = false) {
    for (const RenderQueue::Group& group : groups) {
      CullFacesOf(group, cullBackFaces);
      GpuMesh& g = Upload(group.mesh, withNormals);
      glBindVertexArray(g.vao);
      glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
      const uintptr_t base = static_cast<uintptr_t>(group.first) * sizeof(DrawInstance);
      for (GLuint a = 0; a < 6; ++a) {
        glVertexAttribPointer(2 + a, 4, GL_FLOAT, GL_FALSE, sizeof(DrawInstance),
                              reinterpret_cast<const void*>(base + a * 4 * sizeof(float)));
      }
      GlDraw::ElementsInstanced(g.count, static_cast<int>(group.count));
    }
    glDisable(GL_CULL_FACE);
  }

  // The merged scenery, then every solid copy; the mesh program is bound again at the end.
  void DrawOpaque(const View& view, const SkyPreset& skyPreset, const Sun& sun, bool fogOn,
                  const Matrix4x4& sunViewProj, float shadowStrength) {
    glDisable(GL_BLEND);
    if (!queue.merged().empty()) {
      glUseProgram(scenery->id);
      SetLighting(*scenery, view, skyPreset, sun, fogOn);
      SetColor3(scenery->U("uFogColor"), skyPreset.fogColor);
      BindShadow(*scenery, sunViewProj, shadowStrength);
      for (const RenderQueue::Group& group : queue.merged()) {
        const DrawInstance& batch = queue.instances()[group.first];
        glUniform3f(scenery->U("uMaterial"), batch.unlit, batch.smoothness, batch.fog);
        CullFacesOf(group, true);
        const GpuMesh& g = Upload(group.mesh);
        glBindVertexArray(g.vao);
        GlDraw::Elements(g.count);
      }
      glDisable(GL_CULL_FACE);
      glUseProgram(lit->id);
    }
    DrawGroups(queue.opaque(), false, true);
  }

  // Whether any of the frame's sea is blended over what lies behind it (the sky included).
  bool WaterSeeThrough() const {
    return std::any_of(queue.water().begin(), queue.water().end(),
                       [&](const RenderQueue::Group& g) { return queue.instances()[g.first].color.a < 0.999f; });
  }

  // The sea after the solid world (what stands in it hides it), with the sky's horizon to fade into.
  void DrawWater(const View& view, const SkyPreset& skyPreset, const Sun& sun, bool fogOn, double time,
                 const Matrix4x4& sunViewProj, float shadowStrength, bool seeThrough) {
    if (queue.water().empty()) return;
    glUseProgram(sea->id);
    BindShadow(*sea, sunViewProj, shadowStrength);
    SetLighting(*sea, view, skyPreset, sun, fogOn);
    SetColor3(sea->U("uHorizon"), skyPreset.horizon);
    // Wrapped so that the ripples keep their precision in long sessions.
    glUniform1f(sea->U("uTime"), static_cast<float>(std::fmod(time, 3600.0)));
    if (seeThrough) {
      glEnable(GL_BLEND);
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    DrawGroups(queue.water(), true);
    glDisable(GL_BLEND);
    glUseProgram(lit->id);
  }

  // Blended over the solid world; they test depth but do not write it, so they never hide each other.
  void DrawTransparent() {
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    DrawGroups(queue.transparent());
  }

  // Drawn blended with depth writes still off from the see-through pass, which ends here.
  void DrawParticles(Engine& engine, const View& view, FrameStats& stats) {
    std::vector<float> pv = BuildParticleQuads(engine, view, stats);
    if (!pv.empty()) {
      glUseProgram(particle.id);
      SetMatrix(particle.U("uViewProj"), view.viewProj);
      glBindVertexArray(particleVao);
      glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(pv.size() * sizeof(float)), pv.data(), GL_STREAM_DRAW);
      GlDraw::Triangles(0, static_cast<int>(pv.size() / kParticleVertexFloats));
    }
    glDepthMask(GL_TRUE);
  }

  // Canvases, then overlays, over the world without depth.
  void DrawUi(Engine& engine, int width, int height, const std::vector<const UIDrawList*>& overlays,
              FrameStats& stats) {
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(ui.id);
    glUniform2f(ui.U("uScreen"), static_cast<float>(width), static_cast<float>(height));
    glUniform1i(ui.U("uTex"), 0);
    UIPainter::Paint(engine, width, height, uiList);
    DrawList(uiList, height, stats);
    for (const UIDrawList* overlay : overlays) {
      if (overlay) DrawList(*overlay, height, stats);
    }
    glBindVertexArray(0);
  }
};

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {
  Impl& r = *impl_;
  r.gles = !epoxy_is_desktop_gl();
  if (!r.gles && epoxy_gl_version() < 33) {
    Log::Error("Renderer: OpenGL " + std::to_string(epoxy_gl_version()) + " is below the 3.3 needed");
    return;
  }
  const std::string shadowLookup = GlShaders::ShadowLookup();
  // Each lit program twice: the shadow lookup costs every fragment, so frames without casters skip it.
  const std::string withShadows = std::string("#define TW_SHADOWS 1\n") + shadowLookup;
  // The merged scenery's material is the batch's, a uniform: one value less set up per triangle.
  const std::string merged = "#define TW_MERGED 1\n";
  r.ok = Link(r.mesh, r.gles, GlShaders::MeshVertex(), shadowLookup + GlShaders::MeshFragment(), "mesh") &&
         Link(r.meshShadowed, r.gles, GlShaders::MeshVertex(), withShadows + GlShaders::MeshFragment(), "mesh") &&
         Link(r.merged, r.gles, GlShaders::MergedMeshVertex(), merged + shadowLookup + GlShaders::MeshFragment(),
              "scenery") &&
         Link(r.mergedShadowed, r.gles, GlShaders::MergedMeshVertex(), merged + withShadows + GlShaders::MeshFragment(),
              "scenery") &&
         Link(r.water, r.gles, GlShaders::WaterVertex(), shadowLookup + GlShaders::WaterFragment(), "water") &&
         Link(r.waterShadowed, r.gles, GlShaders::WaterVertex(), withShadows + GlShaders::WaterFragment(), "water") &&
         Link(r.shadow, r.gles, GlShaders::ShadowVertex(), GlShaders::ShadowFragment(), "shadow") &&
         Link(r.staticShadow, r.gles, GlShaders::StaticShadowVertex(), GlShaders::ShadowFragment(), "shadow") &&
         Link(r.depthCopy, r.gles, GlShaders::DepthCopyVertex(), GlShaders::DepthCopyFragment(), "shadow copy") &&
         Link(r.sky, r.gles, GlShaders::SkyVertex(), GlShaders::SkyFragment(), "sky") &&
         Link(r.particle, r.gles, GlShaders::ParticleVertex(), GlShaders::ParticleFragment(), "particle") &&
         Link(r.ui, r.gles, GlShaders::UiVertex(), GlShaders::UiFragment(), "ui");
  if (!r.ok) return;
  glGenVertexArrays(1, &r.emptyVao);
  glGenBuffers(1, &r.instanceVbo);
  r.MakeShadowMaps();

  auto layout = [](GLuint& vao, GLuint& vbo, GLuint* ibo, bool ui) {
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    if (ibo) {
      glGenBuffers(1, ibo);
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, *ibo);
    }
    GLsizei stride = ui ? sizeof(UIVertex) : kParticleVertexFloats * sizeof(float);
    int posCount = ui ? 2 : 3;
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, posCount, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(posCount * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>((posCount + 2) * sizeof(float)));
    if (!ui) {
      glEnableVertexAttribArray(3);
      glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>((posCount + 6) * sizeof(float)));
    }
  };
  static_assert(sizeof(UIVertex) == 8 * sizeof(float), "UIVertex is packed as pos, uv, colour floats");
  layout(r.particleVao, r.particleVbo, nullptr, false);
  layout(r.uiVao, r.uiVbo, &r.uiIbo, true);

  glGenTextures(1, &r.white);
  glBindTexture(GL_TEXTURE_2D, r.white);
  const uint8_t px[4] = {255, 255, 255, 255};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glBindVertexArray(0);

  // The UI atlas as big as the context takes up to kUiAtlasLimit; a context that takes less than
  // a font's glyph atlas still shares the sprites.
  GLint maxTexture = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
  const int atlasSize = std::min(kUiAtlasLimit, static_cast<int>(maxTexture));
  if (atlasSize >= 256) r.atlas = std::make_unique<UiAtlas>(atlasSize);
}

GlRenderer::~GlRenderer() {
  Impl& r = *impl_;
  for (auto& [id, m] : r.meshes) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
    if (m.cbo) glDeleteBuffers(1, &m.cbo);
    if (m.nbo) glDeleteBuffers(1, &m.nbo);
  }
  for (auto& [id, t] : r.textures) glDeleteTextures(1, &t.id);
  if (r.shadowFbo) glDeleteFramebuffers(1, &r.shadowFbo);
  if (r.shadowMap) glDeleteTextures(1, &r.shadowMap);
  if (r.staticShadowFbo) glDeleteFramebuffers(1, &r.staticShadowFbo);
  if (r.staticShadowMap) glDeleteTextures(1, &r.staticShadowMap);
  if (r.depthSampler) glDeleteSamplers(1, &r.depthSampler);
  for (Program* p : {&r.mesh, &r.meshShadowed, &r.merged, &r.mergedShadowed, &r.water, &r.waterShadowed, &r.shadow,
                     &r.staticShadow, &r.depthCopy, &r.sky, &r.particle, &r.ui}) {
    if (p->id) glDeleteProgram(p->id);
  }
  if (r.emptyVao) glDeleteVertexArrays(1, &r.emptyVao);
  if (r.particleVao) glDeleteVertexArrays(1, &r.particleVao);
  if (r.uiVao) glDeleteVertexArrays(1, &r.uiVao);
  GLuint buffers[] = {r.particleVbo, r.uiVbo, r.uiIbo, r.instanceVbo};
  glDeleteBuffers(4, buffers);
  if (r.white) glDeleteTextures(1, &r.white);
  if (r.atlasTexture) glDeleteTextures(1, &r.atlasTexture);
}

bool GlRenderer::ok() const { return impl_->ok; }

void GlRenderer::SetResolutionScale(float scale) {
  impl_->resolutionScale = std::isfinite(scale) ? std::clamp(scale, 0.25f, 1.0f) : 1.0f;
}

void GlRenderer::SetBackFaceCulling(bool on) { impl_->faceCulling = on; }

void GlRenderer::SetUiAtlas(bool on) { impl_->atlasOn = on; }

std::string GlRenderer::description() const {
  auto str = [](GLenum e) {
    const GLubyte* s = glGetString(e);
    return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
  };
  // An ES context's version string names its API itself ("OpenGL ES 3.2 Mesa ...").
  return std::string(impl_->gles ? "" : "OpenGL ") + str(GL_VERSION) + " (" + str(GL_RENDERER) + ")";
}

int GlRenderer::ReportedMemoryMB() const {
  if (impl_->gles) return 0;
  GLint kb[4] = {0, 0, 0, 0};
  if (epoxy_has_gl_extension("GL_NVX_gpu_memory_info")) {
    glGetIntegerv(0x9047 /* GPU_MEMORY_INFO_DEDICATED_VIDMEM_NVX */, kb);
    return kb[0] / 1024;
  }
  if (epoxy_has_gl_extension("GL_ATI_meminfo")) {
    glGetIntegerv(0x87FC /* TEXTURE_FREE_MEMORY_ATI */, kb);
    return kb[0] / 1024;
  }
  return 0;
}

FrameStats GlRenderer::Draw(Engine& engine, int width, int height, const std::vector<const UIDrawList*>& overlays) {
  FrameStats stats;
  Impl& r = *impl_;
  if (!r.ok || width <= 0 || height <= 0) return stats;
  auto started = std::chrono::steady_clock::now();
  const int64_t drawsBefore = GlDraw::count();
  const int64_t trianglesBefore = GlDraw::triangles();
  const SkyPreset& sky = RenderSettings::Of(engine).sky();
  const bool fogOn = RenderSettings::Of(engine).fog;
  // Under the screen of another activity (a full-screen ad) the world is not seen: it is not
  // drawn, as a phone does not draw an app it has paused. The UI, that screen included, still is.
  Camera* camera = engine.cover() == Engine::Cover::Activity ? nullptr : Camera::Main(engine);
  GLint frameBuffer = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &frameBuffer);
  r.Collect();

  // The sun's shadow map first: it has a framebuffer of its own.
  std::vector<MeshRenderer*> renderers;
  Sun sun{};
  Matrix4x4 sunViewProj = Matrix4x4::identity();
  GLuint shadowMap = 0;
  if (camera) {
    renderers = engine.FindObjectsOfType<MeshRenderer>();
    r.staticBatches.Update(engine, renderers);
    sun = FindSun(engine, sky);
    sunViewProj = Impl::SunViewProjection(*camera, sun);
    shadowMap = r.DrawShadowMap(renderers, sunViewProj, sky, stats);
    stats.shadowDrawCalls = static_cast<int>(GlDraw::count() - drawsBefore);
    stats.shadowTriangles = static_cast<int>(GlDraw::triangles() - trianglesBefore);
  }
  const bool shadowed = shadowMap != 0;

  // A scaled world is drawn into a target of its own and stretched into the frame under the UI.
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(frameBuffer));
  const int worldWidth = std::max(1, static_cast<int>(std::lround(width * r.resolutionScale)));
  const int worldHeight = std::max(1, static_cast<int>(std::lround(height * r.resolutionScale)));
  const bool scaled = (worldWidth < width || worldHeight < height) && r.worldTarget.Resize(worldWidth, worldHeight);
  if (scaled) r.worldTarget.Bind();
  r.PrepareFrame(scaled ? worldWidth : width, scaled ? worldHeight : height);
  r.ClearTarget(camera, sky);
  if (camera) {
    const View view = MakeView(*camera, scaled ? worldWidth : width, scaled ? worldHeight : height);
    const float pixelsPerUnit = static_cast<float>(scaled ? worldHeight : height) /
                                (2.0f * std::tan(camera->fieldOfView * 0.5f * Mathf::kDeg2Rad));
    r.staticBatches.SelectDetail(view.position, pixelsPerUnit);
    r.queue.Build(renderers, r.staticBatches, Frustum::FromViewProjection(view.viewProj), view.position);
    stats.meshesDrawn = r.queue.meshesVisible();
    stats.meshesCulled = r.queue.meshesCulled();
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowMap);
    glActiveTexture(GL_TEXTURE0);
    const float shadowStrength = shadowed ? sky.shadowStrength : 0.0f;
    r.lit = shadowed ? &r.meshShadowed : &r.mesh;
    r.scenery = shadowed ? &r.mergedShadowed : &r.merged;
    r.sea = shadowed ? &r.waterShadowed : &r.water;
    r.BeginMeshes(view, sky, sun, fogOn);
    r.BindShadow(*r.lit, sunViewProj, shadowStrength);
    r.DrawOpaque(view, sky, sun, fogOn, sunViewProj, shadowStrength);
    // The sky goes in behind an opaque sea once the sea is drawn, under a see-through one before it.
    const bool skybox = camera->clearFlags == CameraClearFlags::Skybox;
    const bool seeThroughSea = r.WaterSeeThrough();
    if (skybox && seeThroughSea) r.DrawSky(view, sky, sun);
    r.DrawWater(view, sky, sun, fogOn, engine.time().time, sunViewProj, shadowStrength, seeThroughSea);
    if (skybox && !seeThroughSea) r.DrawSky(view, sky, sun);
    r.DrawTransparent();
    r.DrawParticles(engine, view, stats);
  }
  if (scaled) {
    r.worldTarget.BlitTo(static_cast<unsigned>(frameBuffer), width, height);
    glViewport(0, 0, width, height);
  }
  const int64_t uiDrawsBefore = GlDraw::count();
  r.DrawUi(engine, width, height, overlays, stats);
  stats.uiDrawCalls = static_cast<int>(GlDraw::count() - uiDrawsBefore);
  stats.drawCalls = static_cast<int>(GlDraw::count() - drawsBefore);
  stats.triangles = static_cast<int>(GlDraw::triangles() - trianglesBefore);
  stats.cpuMilliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  return stats;
}

}  // namespace tw
