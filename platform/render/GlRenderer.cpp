#include "platform/render/GlRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <unordered_map>

#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/GlShaders.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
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

bool Link(Program& p, bool gles, const char* vs, const char* fs, const char* name) {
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
  uint64_t version = 0;
  GLsizei count = 0;
};

struct GpuTexture {
  std::weak_ptr<Texture2D> source;
  GLuint id = 0;
  uint64_t version = 0;
};

struct DrawItem {
  Mesh* mesh;
  std::shared_ptr<Mesh> keep;
  Matrix4x4 world;
  Color color;
  float unlit, smoothness, fog;
  float distance;
};

void SetMatrix(GLint loc, const Matrix4x4& m) { glUniformMatrix4fv(loc, 1, GL_FALSE, m.m); }
void SetColor3(GLint loc, Color c) { glUniform3f(loc, c.r, c.g, c.b); }

}  // namespace

struct GlRenderer::Impl {
  bool ok = false;
  bool gles = false;
  Program mesh, sky, particle, ui;
  GLuint emptyVao = 0;
  GLuint particleVao = 0, particleVbo = 0;
  GLuint uiVao = 0, uiVbo = 0, uiIbo = 0;
  GLuint white = 0;
  std::unordered_map<uint64_t, GpuMesh> meshes;
  std::unordered_map<uint64_t, GpuTexture> textures;
  UIDrawList uiList;
  int frame = 0;

  GpuMesh& Upload(const std::shared_ptr<Mesh>& m) {
    GpuMesh& g = meshes[m->id()];
    if (!g.vao) {
      glGenVertexArrays(1, &g.vao);
      glGenBuffers(1, &g.vbo);
      glGenBuffers(1, &g.ibo);
      glBindVertexArray(g.vao);
      glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
      glEnableVertexAttribArray(0);
      glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vector3), nullptr);
      g.source = m;
    }
    if (g.version != m->version()) {
      glBindVertexArray(g.vao);
      glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m->vertices().size() * sizeof(Vector3)),
                   m->vertices().data(), GL_DYNAMIC_DRAW);
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m->triangles().size() * sizeof(uint32_t)),
                   m->triangles().data(), GL_DYNAMIC_DRAW);
      g.count = static_cast<GLsizei>(m->triangles().size());
      g.version = m->version();
    }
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
  void Collect() {
    if (++frame % 120 != 0) return;
    for (auto it = meshes.begin(); it != meshes.end();) {
      if (it->second.source.expired()) {
        glDeleteVertexArrays(1, &it->second.vao);
        glDeleteBuffers(1, &it->second.vbo);
        glDeleteBuffers(1, &it->second.ibo);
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
  }

  void DrawList(const UIDrawList& list, int width, int height, FrameStats& stats) {
    if (list.empty()) return;
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices().size() * sizeof(UIVertex)),
                 list.vertices().data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.indices().size() * sizeof(uint32_t)),
                 list.indices().data(), GL_STREAM_DRAW);
    for (const UIBatch& b : list.batches()) {
      if (b.indexCount == 0) continue;
      if (b.clip) {
        glEnable(GL_SCISSOR_TEST);
        // Scissor boxes count from the bottom-left corner.
        glScissor(static_cast<GLint>(b.clip->x), static_cast<GLint>(height - b.clip->yMax()),
                  static_cast<GLsizei>(std::max(0.0f, b.clip->width)),
                  static_cast<GLsizei>(std::max(0.0f, b.clip->height)));
      } else {
        glDisable(GL_SCISSOR_TEST);
      }
      glBindTexture(GL_TEXTURE_2D, Texture(b.texture));
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                     reinterpret_cast<const void*>(static_cast<uintptr_t>(b.firstIndex) * sizeof(uint32_t)));
      ++stats.drawCalls;
    }
    glDisable(GL_SCISSOR_TEST);
    stats.uiTriangles += static_cast<int>(list.indices().size() / 3);
    (void)width;
  }
};

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {
  Impl& r = *impl_;
  r.gles = !epoxy_is_desktop_gl();
  if (!r.gles && epoxy_gl_version() < 33) {
    Log::Error("Renderer: OpenGL " + std::to_string(epoxy_gl_version()) + " is below the 3.3 needed");
    return;
  }
  r.ok = Link(r.mesh, r.gles, GlShaders::MeshVertex(), GlShaders::MeshFragment(), "mesh") &&
         Link(r.sky, r.gles, GlShaders::SkyVertex(), GlShaders::SkyFragment(), "sky") &&
         Link(r.particle, r.gles, GlShaders::ParticleVertex(), GlShaders::ParticleFragment(), "particle") &&
         Link(r.ui, r.gles, GlShaders::UiVertex(), GlShaders::UiFragment(), "ui");
  if (!r.ok) return;
  glGenVertexArrays(1, &r.emptyVao);

  auto layout = [](GLuint& vao, GLuint& vbo, GLuint* ibo, bool ui) {
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    if (ibo) {
      glGenBuffers(1, ibo);
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, *ibo);
    }
    GLsizei stride = ui ? sizeof(UIVertex) : 9 * sizeof(float);
    int posCount = ui ? 2 : 3;
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, posCount, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(posCount * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>((posCount + 2) * sizeof(float)));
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
}

GlRenderer::~GlRenderer() {
  Impl& r = *impl_;
  for (auto& [id, m] : r.meshes) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
  for (auto& [id, t] : r.textures) glDeleteTextures(1, &t.id);
  for (Program* p : {&r.mesh, &r.sky, &r.particle, &r.ui}) {
    if (p->id) glDeleteProgram(p->id);
  }
  if (r.emptyVao) glDeleteVertexArrays(1, &r.emptyVao);
  if (r.particleVao) glDeleteVertexArrays(1, &r.particleVao);
  if (r.uiVao) glDeleteVertexArrays(1, &r.uiVao);
  GLuint buffers[] = {r.particleVbo, r.uiVbo, r.uiIbo};
  glDeleteBuffers(3, buffers);
  if (r.white) glDeleteTextures(1, &r.white);
}

bool GlRenderer::ok() const { return impl_->ok; }

std::string GlRenderer::description() const {
  auto str = [](GLenum e) {
    const GLubyte* s = glGetString(e);
    return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
  };
  return std::string(impl_->gles ? "OpenGL ES " : "OpenGL ") + str(GL_VERSION) + " (" + str(GL_RENDERER) + ")";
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
  r.Collect();
  glViewport(0, 0, width, height);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glActiveTexture(GL_TEXTURE0);

  const SkyPreset& sky = RenderSettings::Of(engine).sky();
  bool fogOn = RenderSettings::Of(engine).fog;
  Camera* camera = Camera::Main(engine);
  Color clear = camera ? (camera->clearFlags == CameraClearFlags::SolidColor ? camera->backgroundColor : sky.horizon)
                       : Color{0.05f, 0.06f, 0.08f, 1.0f};
  glClearColor(clear.r, clear.g, clear.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  if (camera) {
    float aspect = static_cast<float>(width) / static_cast<float>(height);
    Matrix4x4 view = camera->worldToCameraMatrix();
    Matrix4x4 viewProj = camera->ProjectionMatrix(aspect) * view;
    Vector3 camPos = camera->transform().position();

    // The sun: the brightest enabled Light, else the sky's own.
    Vector3 lightDir = sky.sunDirection;
    Color lightColor = sky.sunColor * sky.sunIntensity;
    float best = -1.0f;
    for (Light* l : engine.FindObjectsOfType<Light>()) {
      if (!l->enabled() || l->intensity <= best) continue;
      best = l->intensity;
      lightDir = l->transform().forward();
      lightColor = Color{l->color.r * l->intensity, l->color.g * l->intensity, l->color.b * l->intensity, 1.0f};
    }

    if (camera->clearFlags == CameraClearFlags::Skybox) {
      glDisable(GL_DEPTH_TEST);
      glDepthMask(GL_FALSE);
      glUseProgram(r.sky.id);
      SetMatrix(r.sky.U("uInvViewProj"), viewProj.inverse());
      glUniform3f(r.sky.U("uCameraPos"), camPos.x, camPos.y, camPos.z);
      SetColor3(r.sky.U("uZenith"), sky.zenith);
      SetColor3(r.sky.U("uHorizon"), sky.horizon);
      SetColor3(r.sky.U("uGround"), sky.ground);
      SetColor3(r.sky.U("uSunColor"), sky.sunColor);
      glUniform3f(r.sky.U("uSunDir"), lightDir.x, lightDir.y, lightDir.z);
      glUniform1f(r.sky.U("uStars"), sky.stars ? 1.0f : 0.0f);
      glBindVertexArray(r.emptyVao);
      glDrawArrays(GL_TRIANGLES, 0, 3);
      ++stats.drawCalls;
      glDepthMask(GL_TRUE);
    }

    // Gather what is drawn; see-through items are drawn after the rest, farthest first.
    std::vector<DrawItem> opaque, transparent;
    for (MeshRenderer* mr : engine.FindObjectsOfType<MeshRenderer>()) {
      if (!mr->enabled()) continue;
      const Matrix4x4& objectToWorld = mr->transform().localToWorldMatrix();
      float fog = mr->receiveFog ? 1.0f : 0.0f;
      auto push = [&](const std::shared_ptr<Mesh>& mesh, const Matrix4x4& world, Color c) {
        if (!mesh || mesh->triangles().empty()) return;
        Vector3 centre = world.MultiplyPoint3x4(mesh->bounds().center);
        DrawItem item{
            mesh.get(), mesh, world, c, mr->unlit ? 1.0f : 0.0f, mr->smoothness, fog, (centre - camPos).sqrMagnitude()};
        (c.a < 0.999f ? transparent : opaque).push_back(std::move(item));
      };
      if (auto model = mr->ResolvedModel()) {
        for (const ModelPart& part : model->parts) {
          Color c = part.tinted ? Color{part.color.r * mr->color.r, part.color.g * mr->color.g,
                                        part.color.b * mr->color.b, mr->color.a}
                                : Color{part.color.r, part.color.g, part.color.b, mr->color.a};
          push(part.mesh, objectToWorld * part.local, c);
        }
      } else if (mr->model.empty()) {
        if (MeshFilter* filter = mr->GetComponent<MeshFilter>()) push(filter->mesh(), objectToWorld, mr->color);
      }
    }
    std::sort(transparent.begin(), transparent.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glUseProgram(r.mesh.id);
    SetMatrix(r.mesh.U("uViewProj"), viewProj);
    glUniform3f(r.mesh.U("uLightDir"), lightDir.x, lightDir.y, lightDir.z);
    SetColor3(r.mesh.U("uLightColor"), lightColor);
    SetColor3(r.mesh.U("uAmbient"), sky.ambient);
    glUniform3f(r.mesh.U("uCameraPos"), camPos.x, camPos.y, camPos.z);
    SetColor3(r.mesh.U("uFogColor"), sky.fogColor);
    GLint uModel = r.mesh.U("uModel"), uColor = r.mesh.U("uColor"), uUnlit = r.mesh.U("uUnlit"),
          uSmooth = r.mesh.U("uSmoothness"), uFog = r.mesh.U("uFogDensity");
    auto drawItems = [&](const std::vector<DrawItem>& items) {
      for (const DrawItem& item : items) {
        GpuMesh& g = r.Upload(item.keep);
        glBindVertexArray(g.vao);
        SetMatrix(uModel, item.world);
        glUniform4f(uColor, item.color.r, item.color.g, item.color.b, item.color.a);
        glUniform1f(uUnlit, item.unlit);
        glUniform1f(uSmooth, item.smoothness);
        glUniform1f(uFog, fogOn ? sky.fogDensity * item.fog : 0.0f);
        glDrawElements(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr);
        ++stats.drawCalls;
        ++stats.meshesDrawn;
      }
    };
    glDisable(GL_BLEND);
    drawItems(opaque);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    drawItems(transparent);

    // Particles: one stream of camera-facing quads for every system.
    std::vector<float> pv;
    Vector3 right = camera->transform().right(), up = camera->transform().up();
    for (ParticleSystem* ps : engine.FindObjectsOfType<ParticleSystem>()) {
      if (!ps->enabled()) continue;
      for (const Particle& p : ps->particles()) {
        float life = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        Color c = ps->startColor;
        c.a *= 1.0f + (ps->endAlpha - 1.0f) * life;
        Vector3 ax = right * (p.size * 0.5f), ay = up * (p.size * 0.5f);
        if (ps->stretch && p.velocity.sqrMagnitude() > 0.0f) {
          ay = p.velocity * 0.03f;
        }
        const Vector3 corners[4] = {p.position - ax - ay, p.position + ax - ay, p.position + ax + ay,
                                    p.position - ax + ay};
        const float uvs[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int k : {0, 1, 2, 0, 2, 3}) {
          pv.insert(pv.end(), {corners[k].x, corners[k].y, corners[k].z, uvs[k][0], uvs[k][1], c.r, c.g, c.b, c.a});
        }
        ++stats.particles;
      }
    }
    if (!pv.empty()) {
      glUseProgram(r.particle.id);
      SetMatrix(r.particle.U("uViewProj"), viewProj);
      glBindVertexArray(r.particleVao);
      glBindBuffer(GL_ARRAY_BUFFER, r.particleVbo);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(pv.size() * sizeof(float)), pv.data(), GL_STREAM_DRAW);
      glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(pv.size() / 9));
      ++stats.drawCalls;
    }
    glDepthMask(GL_TRUE);
  }

  // Canvases, then overlays, over the world without depth.
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(r.ui.id);
  glUniform2f(r.ui.U("uScreen"), static_cast<float>(width), static_cast<float>(height));
  glUniform1i(r.ui.U("uTex"), 0);
  UIPainter::Paint(engine, width, height, r.uiList);
  r.DrawList(r.uiList, width, height, stats);
  for (const UIDrawList* overlay : overlays) {
    if (overlay) r.DrawList(*overlay, width, height, stats);
  }
  glBindVertexArray(0);
  stats.cpuMilliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  return stats;
}

}  // namespace tw
