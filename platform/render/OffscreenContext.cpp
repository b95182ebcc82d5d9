/*
 * Makes a GL context that draws to no window. Create opens Mesa's surfaceless EGL display, tries
 * the API choices in order and keeps the first context that can be made current. The object then
 * owns both display and context, and its destructor gives them back in reverse order on the thread
 * that holds the context. With no surface bound, drawing has to go into a framebuffer object.
 */
#include "platform/render/OffscreenContext.h"

#include <epoxy/egl.h>

#include "platform/runtime/Engine.h"

namespace tw {

GlApi OffscreenContext::ApiFor(Engine& engine) {
  return engine.settings().GetBool("render.gles", false) ? GlApi::Es : GlApi::Desktop;
}

std::unique_ptr<OffscreenContext> OffscreenContext::Create(std::string* why, GlApi api) {
  auto fail = [&](const char* what) {
    if (why) *why = what;
    return nullptr;
  };
  // Asked without a display, since this extension belongs to the EGL client and decides whether
  // the call below can be used.
  if (!epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless")) {
    return fail("EGL has no surfaceless platform (EGL_MESA_platform_surfaceless)");
  }
  EGLDisplay display = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (display == EGL_NO_DISPLAY) return fail("no surfaceless EGL display");
  EGLint major = 0, minor = 0;
  if (!eglInitialize(display, &major, &minor)) return fail("eglInitialize failed");

  // Desktop GL first (what the window uses), then ES 3.0 (what phones have).
  struct Try {
    EGLenum api;
    EGLint renderable;
    EGLint attribs[9];
  };
  const Try tries[] = {
      {EGL_OPENGL_API,
       EGL_OPENGL_BIT,
       {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3, EGL_CONTEXT_OPENGL_PROFILE_MASK,
        EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE}},
      {EGL_OPENGL_ES_API, EGL_OPENGL_ES3_BIT, {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE}},
  };
  for (const Try& t : tries) {
    // Es skips the desktop entry, while Desktop may fall through to the ES one.
    if (api == GlApi::Es && t.api != EGL_OPENGL_ES_API) continue;
    // The bound API decides which kind of context eglCreateContext makes, so it comes first.
    if (!eglBindAPI(t.api)) continue;
    // Surface type 0 lifts EGL's default demand for window support.
    const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE, t.renderable, EGL_SURFACE_TYPE, 0, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    bool haveConfig = eglChooseConfig(display, configAttribs, &config, 1, &count) && count > 0;
    EGLContext ctx = eglCreateContext(display, haveConfig ? config : EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, t.attribs);
    if (ctx == EGL_NO_CONTEXT) continue;
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, ctx)) {
      eglDestroyContext(display, ctx);
      continue;
    }
    std::unique_ptr<OffscreenContext> out(new OffscreenContext());
    out->display_ = display;
    out->context_ = ctx;
    return out;
  }
  eglTerminate(display);
  return fail(api == GlApi::Es ? "no GLES 3.0 context on the surfaceless display"
                               : "no GL 3.3 core or GLES 3.0 context on the surfaceless display");
}

OffscreenContext::~OffscreenContext() {
  auto display = static_cast<EGLDisplay>(display_);
  // Released first, because EGL puts off destroying a context that is still current.
  eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  eglDestroyContext(display, static_cast<EGLContext>(context_));
  eglTerminate(display);
}

}  // namespace tw
