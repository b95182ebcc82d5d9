#pragma once
// The MAX SDK's mediation debugger as a screen of its own while the SDK has it open: the SDK's
// version, key (masked) and state, each mediated network with its adapter and fills, and each ad
// unit used so far with its state, counts, last network and last error, refreshed twice a second
// of real time. Its Close button closes the debugger in the SDK. Main thread only.

#include <functional>
#include <optional>
#include <string>

#include "platform/runtime/Engine.h"
#include "platform/runtime/Event.h"
#include "platform/sdk/max/MaxMediationDebuggerReport.h"

namespace tw {

class Text;

class MediationDebuggerScreen {
 public:
  explicit MediationDebuggerScreen(Engine& engine) : engine_(engine) {}
  ~MediationDebuggerScreen();
  MediationDebuggerScreen(const MediationDebuggerScreen&) = delete;
  MediationDebuggerScreen& operator=(const MediationDebuggerScreen&) = delete;

  // Shows the screen while `showing`, with the report `read` gives (asked for when due); `close`
  // is what the Close button does.
  void Update(bool showing, const std::function<MaxMediationDebuggerReport()>& read, std::function<void()> close,
              double now);

  bool shown() const;
  // The report drawn last, if any.
  const std::optional<MaxMediationDebuggerReport>& report() const { return report_; }
  // What the network and ad-unit lists read.
  std::string networksText() const;
  std::string adUnitsText() const;
  GameObject* closeButton() const { return close_.Get(); }

  // The lines the screen shows for a report.
  static std::string SdkLine(const MaxMediationDebuggerReport& report);
  static std::string NetworkLines(const MaxMediationDebuggerReport& report);
  static std::string AdUnitLines(const MaxMediationDebuggerReport& report);

 private:
  void Build();
  void Show(const MaxMediationDebuggerReport& report);

  Engine& engine_;
  std::function<void()> onClose_;
  std::optional<MaxMediationDebuggerReport> report_;
  double nextRefresh_ = 0.0;
  Ref<GameObject> root_;
  Ref<GameObject> close_;
  Ref<Text> sdk_;
  Ref<Text> networks_;
  Ref<Text> adUnits_;
  ScopedConnection closeTapped_;
};

}  // namespace tw
