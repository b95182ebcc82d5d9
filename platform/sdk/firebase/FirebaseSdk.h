#pragma once
// The simulated Firebase SDK: the dependency check (a background task whose continuation the
// caller has posted to the main thread), the default app, Analytics (consent, named events into
// the analytics record as service "Firebase"), Crashlytics switches and Cloud Messaging (a
// registration token arrives in the frame after the first token listener subscribes once the app
// exists; messages can be injected, e.g. by the automation protocol, and arrive at the next frame
// start). The setting "firebase.dependencies" picks the check's outcome: "available" (default),
// "unavailable" or a DependencyStatus name. One per engine; main thread only, except the check's
// background task, which touches nothing but the poster it was given.

#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/runtime/Engine.h"
#include "platform/sdk/firebase/DependencyStatus.h"
#include "platform/sdk/firebase/FirebaseApp.h"
#include "platform/sdk/firebase/FirebaseConsent.h"
#include "platform/sdk/firebase/FirebaseMessage.h"

namespace tw {

class FirebaseSdk final : public EngineService, public EngineSystem {
 public:
  // Hands an action to the main thread; called on the background task's thread.
  using MainThreadPoster = std::function<void(std::function<void()>)>;
  using TokenHandler = std::function<void(const std::string& token)>;
  using MessageHandler = std::function<void(const FirebaseMessage& message)>;

  static constexpr const char* kService = "Firebase";

  explicit FirebaseSdk(Engine& engine);
  // Waits for a check still running, then leaves the frame.
  ~FirebaseSdk() override;
  FirebaseSdk(const FirebaseSdk&) = delete;
  FirebaseSdk& operator=(const FirebaseSdk&) = delete;

  static FirebaseSdk& Of(Engine& engine) { return engine.GetService<FirebaseSdk>(); }

  // --- app ---
  // Checks (and would fix) the device's dependencies on a background task; `continuation` runs
  // with the outcome wherever `post` puts it (the main thread).
  void CheckAndFixDependenciesAsync(MainThreadPoster post, std::function<void(DependencyStatus)> continuation);
  // The default app: created by the first call after a successful check; nullptr before that.
  FirebaseApp* DefaultInstance();
  int checksStarted() const { return checksStarted_; }

  // --- analytics ---
  void SetConsent(const std::vector<std::pair<FirebaseConsentType, FirebaseConsentStatus>>& consent);
  // Consent calls in the order made.
  const std::vector<std::pair<FirebaseConsentType, FirebaseConsentStatus>>& consent() const { return consent_; }
  // Records the event; throws std::logic_error while there is no default app.
  void LogEvent(const std::string& name, const nlohmann::json& params = nlohmann::json::object());

  // --- crashlytics ---
  void SetReportUncaughtExceptionsAsFatal(bool value) { reportUncaughtExceptionsAsFatal_ = value; }
  bool reportUncaughtExceptionsAsFatal() const { return reportUncaughtExceptionsAsFatal_; }
  void SetCrashlyticsCollectionEnabled(bool value) { crashlyticsCollectionEnabled_ = value; }
  bool crashlyticsCollectionEnabled() const { return crashlyticsCollectionEnabled_; }

  // --- messaging ---
  // Subscriptions answer an id for the matching Remove call.
  int AddTokenReceived(TokenHandler handler);
  void RemoveTokenReceived(int id);
  int AddMessageReceived(MessageHandler handler);
  void RemoveMessageReceived(int id);
  // Messages held while no app is up (a failed dependency check); past it the oldest are dropped.
  static constexpr size_t kMaxHeldMessages = 100;
  // Queues `message` for delivery at the next frame start (a message id is made when empty).
  void InjectMessage(FirebaseMessage message);
  // Messages waiting for delivery.
  size_t heldMessages() const { return inbox_.size(); }
  // The registration token handed out (empty before).
  const std::string& token() const { return token_; }

  // Frame start: the token, then queued messages, to their listeners.
  void BeginFrame() override;

 private:
  Engine& engine_;
  std::thread check_;  // the latest background check
  int checksStarted_ = 0;
  bool dependenciesAvailable_ = false;  // set on the main thread when a continuation reports Available
  std::shared_ptr<bool> alive_;         // read by posted actions: false once this SDK is gone
  std::unique_ptr<FirebaseApp> app_;
  std::vector<std::pair<FirebaseConsentType, FirebaseConsentStatus>> consent_;
  bool reportUncaughtExceptionsAsFatal_ = false;
  bool crashlyticsCollectionEnabled_ = false;
  int nextHandlerId_ = 1;
  std::vector<std::pair<int, TokenHandler>> tokenHandlers_;
  std::vector<std::pair<int, MessageHandler>> messageHandlers_;
  std::string token_;
  bool tokenPending_ = false;
  std::vector<FirebaseMessage> inbox_;
  bool droppedLogged_ = false;  // one warning per run of dropped messages
  int nextMessageId_ = 1;
};

}  // namespace tw
