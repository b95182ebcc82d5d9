// Automation commands of the SDKs' own screens: `ads.overlay` (what the SDKs draw now: the
// full-screen ad with its close button, the banners, the consent form, the mediation debugger,
// the notice) and `ads.debugger` (opens or closes the MAX mediation debugger and reads it).

#include "platform/adview/AdView.h"
#include "platform/automation/AutomationServer.h"
#include "platform/sdk/AdSdks.h"
#include "platform/sdk/max/SimulatedMax.h"
#include "platform/ui/RectTransform.h"

namespace tw {
namespace {

// Clients read the four numbers by position: x, y, width, height.
Json RectJson(const Rect& r) { return Json::array({r.x, r.y, r.width, r.height}); }

// A button as a tap would find it: its object, its centre in screen pixels and its rect.
Json ButtonJson(const GameObject* object, const Rect& rect) {
  // A missing button becomes JSON null, so a client can tell it from a button placed at the
  // origin.
  if (!object) return nullptr;
  const Vector2 centre = rect.center();
  return Json{{"object", object->GetInstanceID()}, {"x", centre.x}, {"y", centre.y}, {"rect", RectJson(rect)}};
}

// Falls back to an empty rect for a null object or one without a RectTransform, so callers can
// pass a button without testing it; ButtonJson then drops the rect if the object is null.
Rect ScreenRectOf(const GameObject* object) {
  if (!object) return {};
  const auto* rect = object->GetComponent<RectTransform>();
  return rect ? rect->ScreenRect() : Rect{};
}

const char* CoverName(Engine::Cover cover) {
  switch (cover) {
    case Engine::Cover::None:
      return "none";
    case Engine::Cover::Dialog:
      return "dialog";
    case Engine::Cover::Activity:
      return "activity";
  }
  // Reached only by a value outside the listed cases; the switch has no default, which lets a
  // compiler warn when a new cover is added without a name.
  return "none";
}

Json FullScreenJson(const FullScreenAdOverlay& o, double now) {
  const ShownFullScreenAd& ad = o.ad();
  // With no button this starts as null, and assigning by key turns null into an object. The three
  // fields below are therefore reported either way, while object, x, y and rect appear only when
  // the button exists.
  Json close = ButtonJson(o.closeButton(), o.closeButtonRect());
  close["shown"] = o.closeButtonShown();
  close["closableAt"] = o.closableAt();
  close["closing"] = o.closing();
  // The time on screen is now minus shownAt, so an ad shown at 12 and queried at 14.5 reports 2.5.
  // A negative rewardAt means there is no reward to report and gives null; from 0 up, the reward
  // carries its time and whether it was paid.
  return Json{{"sdk", ad.sdk},
              {"format", ad.format},
              {"adUnit", ad.adUnit},
              {"advertiser", ad.creative.advertiser},
              {"headline", ad.creative.headline},
              {"clickUrl", ad.creative.clickUrl},
              {"shownAt", ad.shownAt},
              {"onScreenSeconds", now - ad.shownAt},
              {"countdown", o.countdownText()},
              {"creative", RectJson(o.creativeRect())},
              {"reward", ad.rewardAt >= 0 ? Json{{"at", ad.rewardAt}, {"paid", ad.rewardPaid}} : Json(nullptr)},
              {"closeButton", close}};
}

Json OverlayCommand(Engine& engine, const Json&) {
  // Find is used so that a query does not itself start the ad view.
  const AdView* view = AdView::Find(engine);
  // This short answer has no banners, consentForm or debugger keys, so a client should check
  // started before reading them.
  if (!view) return Json{{"started", false}, {"fullScreen", nullptr}, {"cover", "none"}};
  const double now = engine.time().realtimeSinceStartup;
  Json stack = Json::array();
  // The list comes bottom first and is copied in that order, which is why the last element is
  // later reported as the top ad.
  for (const FullScreenAdOverlay* o : view->fullScreenAds()) stack.push_back(FullScreenJson(*o, now));
  Json banners = Json::array();
  // Each banner's background is null unless its width is above 0, so a client never gets an empty
  // rect for a banner without one.
  for (const BannerLayer::Placed& p : view->banners().placed()) {
    banners.push_back(Json{{"sdk", p.banner.sdk},
                           {"adUnit", p.banner.adUnit},
                           {"position", p.banner.position},
                           {"widthDp", p.banner.widthDp},
                           {"heightDp", p.banner.heightDp},
                           {"rect", RectJson(p.rect)},
                           {"background", p.background.width > 0 ? RectJson(p.background) : Json(nullptr)}});
  }
  const ConsentFormPanel& consent = view->consentForm();
  const MediationDebuggerScreen& debugger = view->debugger();
  // The top ad appears twice: alone under fullScreen, or null when the stack is empty, and as the
  // last entry of fullScreenStack. With two ads up, fullScreen equals entry 1. Buttons of panels
  // that have none, and the notice when it is hidden, also come out as null.
  return Json{
      {"started", true},
      {"fullScreen", stack.empty() ? Json(nullptr) : stack.back()},
      {"fullScreenStack", stack},
      {"banners", banners},
      {"topInset", view->topInset()},
      {"consentForm",
       {{"shown", consent.shown()},
        {"yes", ButtonJson(consent.yesButton(), ScreenRectOf(consent.yesButton()))},
        {"no", ButtonJson(consent.noButton(), ScreenRectOf(consent.noButton()))}}},
      {"debugger",
       {{"shown", debugger.shown()},
        {"close", ButtonJson(debugger.closeButton(), ScreenRectOf(debugger.closeButton()))}}},
      {"notice", view->notice().shown() ? Json(view->notice().text()) : Json(nullptr)},
      {"cover", CoverName(view->cover())},
  };
}

// Copies the SDK's report into JSON without the showing flag, which DebuggerCommand adds itself.
Json ReportJson(const MaxMediationDebuggerReport& r) {
  Json networks = Json::array();
  for (const MaxMediatedNetworkInfo& n : r.networks) {
    networks.push_back(Json{{"name", n.name},
                            {"adapter", n.adapterClassName},
                            {"adapterVersion", n.adapterVersion},
                            {"sdkVersion", n.sdkVersion},
                            {"status", n.status},
                            {"fills", n.fills}});
  }
  Json units = Json::array();
  for (const MaxAdUnitInfo& u : r.adUnits) {
    // Stays null for an ad unit with no recorded error, so the key is present in each entry;
    // otherwise it holds the code both as a number and as a name.
    Json error = nullptr;
    if (u.lastError) {
      error = Json{{"code", static_cast<int>(u.lastError->code)},
                   {"name", MaxErrorCodeName(u.lastError->code)},
                   {"message", u.lastError->message}};
    }
    units.push_back(Json{{"adUnit", u.adUnit},
                         {"format", u.format},
                         {"state", u.state},
                         {"loads", u.loads},
                         {"fills", u.fills},
                         {"failures", u.failures},
                         {"shows", u.shows},
                         {"lastNetwork", u.lastNetwork},
                         {"lastError", error}});
  }
  return Json{{"sdkVersion", r.sdkVersion},
              {"sdkKey", r.sdkKey},
              {"initialized", r.initialized},
              {"networks", networks},
              {"adUnits", units}};
}

// {show: true | false} opens or closes the debugger (it shows from the next frame); the answer
// is what the SDK reports, with whether the screen is up.
Json DebuggerCommand(Engine& engine, const Json& request) {
  AdSdks& sdks = AdSdks::Of(engine);
  // A request without show changes nothing and just reads the report.
  if (request.contains("show")) {
    const bool show = AutomationServer::Arg<bool>(request, "show");
    if (show) {
      sdks.max().ShowMediationDebugger();
    } else if (SimulatedMax* max = sdks.hasMax() ? sdks.simulatedMax() : nullptr) {
      // Hiding goes through the simulated SDK, so without one the request to close is skipped and
      // the report is still returned.
      max->HideMediationDebugger();
    }
  }
  Json out = ReportJson(sdks.max().MediationDebugger());
  // showing is the SDK's own state, while screenShown is what the ad view has drawn. The view
  // catches up in its PollInput, so right after opening, showing can be true with screenShown
  // still false; a client should ask again a frame later. Without an ad view, screenShown is
  // false.
  out["showing"] = sdks.max().MediationDebugger().showing;
  const AdView* view = AdView::Find(engine);
  out["screenShown"] = view && view->debugger().shown();
  return out;
}

}  // namespace

// The handlers have internal linkage, so these registrations are how the commands are reached from
// outside; the strings are the names clients send.
TW_AUTOMATION_COMMAND("ads.overlay", OverlayCommand);
TW_AUTOMATION_COMMAND("ads.debugger", DebuggerCommand);

}  // namespace tw
