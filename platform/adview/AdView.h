#pragma once
// The ad SDKs' own drawing, as on a phone: above the game and its UI, the full-screen ads the
// simulated AdMob and MAX SDKs have up, their banners, the consent SDK's form and the MAX
// mediation debugger, as UI objects kept across scene loads (so headless runs and the automation
// see them too). It starts by itself on every engine whose ad or consent SDKs are in use.
//
// A full-screen ad or the debugger takes the app's focus and pauses it, as another activity on a
// phone does; the consent form takes its focus, as a dialog does; either way game time stands
// still until it goes (Engine::SetCover). A rewarded ad closed before it paid tells the player so.
// It also keeps the simulated AdMob SDK measuring banners on the screen the game is drawn on.
//
// Each frame, after the SDKs have raised their events and before the game's updates, it follows
// what the SDKs report. The close button comes `adview.closeButtonSeconds` (setting, default 3)
// after an ad is shown. Main thread only.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/adview/AdNotice.h"
#include "platform/adview/BannerLayer.h"
#include "platform/adview/ConsentFormPanel.h"
#include "platform/adview/CreativeTextures.h"
#include "platform/adview/FullScreenAdOverlay.h"
#include "platform/adview/MediationDebuggerScreen.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Event.h"

namespace tw {

class SimulatedAdSdk;
class SimulatedAdmob;

class AdView final : public EngineService, public EngineSystem {
 public:
  static constexpr double kDefaultCloseButtonSeconds = 3.0;
  static constexpr const char* kClosedEarlyNotice = "Ad closed early \u2014 no reward this time";

  explicit AdView(Engine& engine);
  ~AdView() override;
  AdView(const AdView&) = delete;
  AdView& operator=(const AdView&) = delete;

  static AdView& Of(Engine& engine) { return engine.GetService<AdView>(); }
  // The engine's ad view if it has started, else nullptr.
  static AdView* Find(Engine& engine) { return engine.FindService<AdView>(); }

  // --- what is on screen ---
  // The full-screen ads up, bottom first (an ad shown later lies on top).
  std::vector<const FullScreenAdOverlay*> fullScreenAds() const;
  // The top-most full-screen ad, nullptr when none is up.
  const FullScreenAdOverlay* topFullScreenAd() const;
  const BannerLayer& banners() const { return banners_; }
  const ConsentFormPanel& consentForm() const { return consent_; }
  const MediationDebuggerScreen& debugger() const { return debugger_; }
  const AdNotice& notice() const { return notice_; }
  // Pixels at the top of the screen taken by banners (0 when none touches the top edge).
  float topInset() const { return banners_.topInset(); }
  // What covers the game now.
  Engine::Cover cover() const { return cover_; }

  // Raised when a full-screen ad has left the screen, with the ad as it was when it left.
  Event<const ShownFullScreenAd&> adClosed;

  // --- the frame ---
  void PollInput() override;
  void EndFrame() override;

 private:
  // Keeps the simulated AdMob SDK's screen the one the game is drawn on.
  void MeasureScreen(SimulatedAdmob& admob);
  // Follows one SDK's full-screen ad.
  void FollowFullScreen(SimulatedAdSdk& sdk, const std::string& name, FullScreenAdOverlay::SdkActions actions);
  void UpdateCover();

  Engine& engine_;
  CreativeTextures textures_;
  std::map<std::string, std::unique_ptr<FullScreenAdOverlay>> overlays_;  // by SDK name
  int nextOrder_ = 0;                                                     // stacks later ads above earlier ones
  BannerLayer banners_;
  ConsentFormPanel consent_;
  MediationDebuggerScreen debugger_;
  AdNotice notice_;
  Engine::Cover cover_ = Engine::Cover::None;
  // The AdMob SDK last told of the screen, and that screen.
  const SimulatedAdmob* measured_ = nullptr;
  int measuredWidth_ = 0;
  float measuredDpi_ = 0.0f;
};

}  // namespace tw
