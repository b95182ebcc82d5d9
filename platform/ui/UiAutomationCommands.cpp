// Automation commands on the user interface: `click` (a Button), `press` and `release` (a held
// EventTrigger), `text` (what a Text or InputField shows), `ui.layout` (where the visible buttons
// and texts lie on screen) and `screen` (the screen's size and density, as a phone's rotation, a
// resized window or another device changes them).

#include <cmath>

#include "platform/automation/AutomationServer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScreenMetrics.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"

namespace tw {
namespace {

using Server = AutomationServer;

Json ClickCommand(Engine& engine, const Json& r) {
  GameObject* g = Server::ObjectById(r);
  const TypeInfo* buttonType = TypeRegistry::Get().Find("Button");
  Component* button = buttonType ? g->GetComponent(*buttonType) : nullptr;
  if (!button) throw AutomationError("'" + g->Path() + "' has no Button");
  if (!g->activeInHierarchy()) throw AutomationError("'" + g->Path() + "' is inactive");
  const FieldInfo* interactable = button->type().FindField("interactable");
  if (!button->enabled() || (interactable && !interactable->get(*button).get<bool>())) {
    throw AutomationError("'" + g->Path() + "' is not interactable");
  }
  const MethodInfo* press = button->type().FindMethod("Press", 0);
  if (!press) throw AutomationError("Button has no Press method");
  engine.Guard(button, "Press", [&] { press->invoke(*button, {}); });
  return Json(true);
}

// A held control (EventTrigger): `press` is the pointer going down on it, `release` going up.
Json HoldCommand(Engine& engine, const Json& r, const char* methodName) {
  GameObject* g = Server::ObjectById(r);
  const TypeInfo* triggerType = TypeRegistry::Get().Find("EventTrigger");
  Component* trigger = triggerType ? g->GetComponent(*triggerType) : nullptr;
  if (!trigger) throw AutomationError("'" + g->Path() + "' has no EventTrigger");
  const MethodInfo* method = trigger->type().FindMethod(methodName, 0);
  if (!method) throw AutomationError(std::string("EventTrigger has no ") + methodName + " method");
  Json done(false);
  engine.Guard(trigger, methodName, [&] { done = method->invoke(*trigger, {}); });
  if (done != Json(true)) {
    throw AutomationError("'" + g->Path() + "' " +
                          (std::string(methodName) == "Press" ? "is inactive or not interactable" : "is not held"));
  }
  return Json(true);
}

Json TextCommand(Engine&, const Json& r) {
  GameObject* g = Server::ObjectById(r);
  for (const char* typeName : {"Text", "InputField"}) {
    const TypeInfo* type = TypeRegistry::Get().Find(typeName);
    Component* c = type ? g->GetComponent(*type) : nullptr;
    const FieldInfo* f = c ? c->type().FindField("text") : nullptr;
    if (f) return f->get(*c);
  }
  throw AutomationError("'" + g->Path() + "' shows no text");
}

Json RectJson(const Rect& r) { return Json::array({r.x, r.y, r.width, r.height}); }

// Whether `g` is drawn: active, under an enabled canvas.
bool Drawn(const GameObject& g) {
  if (!g.activeInHierarchy()) return false;
  const Canvas* canvas = g.GetComponentInParent<Canvas>();
  return canvas && canvas->enabled();
}

// The screen pixels the glyphs of `text` take, as it draws them now.
Rect TextExtent(const Text& text, const Rect& rect, float scale) {
  TextStyle style;
  style.pixelSize = static_cast<int>(std::lround(text.fontSize * scale));
  style.alignment = text.alignment;
  style.bold = text.fontStyle == FontStyle::Bold;
  style.richText = text.richText;
  style.wrap = text.wrap;
  style.lineSpacing = text.lineSpacing;
  return TextLayout::Measure(text.text, rect, style);
}

// Visible buttons (their rects), texts with something to show (their glyphs' extent) and, when
// asked, images, under `under` (an object id or path) or everywhere.
Json LayoutCommand(Engine& engine, const Json& r) {
  const Transform* root = nullptr;
  if (r.contains("under")) {
    const GameObject* g = r["under"].is_string() ? engine.Find(r["under"].get<std::string>())
                                                 : Server::ObjectById({{"object", r["under"]}});
    if (!g) throw AutomationError("no active object '" + r["under"].dump() + "'");
    root = &g->transform();
  }
  const bool images = Server::ArgOr<bool>(r, "images", false);
  const ScreenMetrics& screen = ScreenMetrics::Of(engine);
  Json out = Json::array();
  auto add = [&](const Component& c, const char* kind, const Rect& rect) {
    const GameObject& g = c.gameObject();
    if (root && &g.transform() != root && !g.transform().IsChildOf(*root)) return;
    if (rect.width <= 0 || rect.height <= 0) return;
    out.push_back({{"id", g.GetInstanceID()}, {"path", g.Path()}, {"kind", kind}, {"rect", RectJson(rect)}});
  };
  for (const Button* b : engine.FindObjectsOfType<Button>()) {
    const auto* rt = b->GetComponent<RectTransform>();
    if (rt && b->enabled() && Drawn(b->gameObject())) add(*b, "button", rt->ScreenRect());
  }
  for (const Text* t : engine.FindObjectsOfType<Text>()) {
    const auto* rt = t->GetComponent<RectTransform>();
    if (!rt || !t->enabled() || t->text.empty() || t->drawColor().a <= 0 || !Drawn(t->gameObject())) continue;
    const Canvas* canvas = t->GetComponentInParent<Canvas>();
    const float scale = canvas->ScaleFactor(static_cast<float>(screen.width()), static_cast<float>(screen.height()));
    add(*t, "text", TextExtent(*t, rt->ScreenRect(), scale));
  }
  if (images) {
    for (const Image* i : engine.FindObjectsOfType<Image>()) {
      const auto* rt = i->GetComponent<RectTransform>();
      if (rt && i->enabled() && i->drawColor().a > 0 && Drawn(i->gameObject())) add(*i, "image", rt->ScreenRect());
    }
  }
  return out;
}

Json ScreenCommand(Engine& engine, const Json& r) {
  ScreenMetrics& screen = ScreenMetrics::Of(engine);
  if (r.contains("width") || r.contains("height") || r.contains("dpi")) {
    const int width = Server::ArgOr<int>(r, "width", screen.width());
    const int height = Server::ArgOr<int>(r, "height", screen.height());
    const float dpi = Server::ArgOr<float>(r, "dpi", screen.dpi());
    if (width < 16 || height < 16 || width > 8192 || height > 8192) {
      throw AutomationError("width and height must lie in 16 ... 8192");
    }
    // A phone's panel lies between a desktop monitor's density and the densest handsets.
    if (!(dpi >= 48.0f && dpi <= 1000.0f)) throw AutomationError("dpi must lie in 48 ... 1000");
    screen.Set(width, height, dpi);
  }
  return {{"width", screen.width()}, {"height", screen.height()}, {"dpi", screen.dpi()}};
}

}  // namespace

TW_AUTOMATION_COMMAND("ui.layout", LayoutCommand);
TW_AUTOMATION_COMMAND("screen", ScreenCommand);
TW_AUTOMATION_COMMAND("click", ClickCommand);
TW_AUTOMATION_COMMAND("press", [](Engine& engine, const Json& r) { return HoldCommand(engine, r, "Press"); });
TW_AUTOMATION_COMMAND("release", [](Engine& engine, const Json& r) { return HoldCommand(engine, r, "Release"); });
TW_AUTOMATION_COMMAND("text", TextCommand);

}  // namespace tw
