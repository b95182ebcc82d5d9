/*
 * Simulates app start-up, event logging and messaging. A check thread posts its outcome back to
 * the main thread, where success sets dependenciesAvailable_; the next DefaultInstance call then
 * creates the app, which LogEvent and message delivery both require. Tokens and messages are not
 * handed out at once: subscribing or injecting only marks or queues work, and BeginFrame delivers
 * it. Handler exceptions derived from std::exception are logged there, so the remaining handlers
 * still run.
 */
#include "platform/sdk/firebase/FirebaseSdk.h"

#include <chrono>
#include <cstdio>
#include <stdexcept>

#include "platform/log/Log.h"
#include "platform/sdk/analytics/AnalyticsRecord.h"

namespace tw {

const char* DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available:
      return "Available";
    case DependencyStatus::UnavailableDisabled:
      return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid:
      return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing:
      return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission:
      return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdaterequired:
      return "UnavailableUpdaterequired";
    case DependencyStatus::UnavailableUpdating:
      return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther:
      return "UnavailableOther";
  }
  return "UnavailableOther";
}

// Matching is case-sensitive: "available" and "Available" both parse, while "AVAILABLE" gives
// nullopt.
std::optional<DependencyStatus> ParseDependencyStatus(const std::string& text) {
  if (text == "available") return DependencyStatus::Available;
  if (text == "unavailable") return DependencyStatus::UnavailableMissing;
  // Walks the enum by number from 0, so UnavailableOther has to stay the last value and the values
  // must have no gaps; one added after it would never be matched.
  for (int i = 0; i <= static_cast<int>(DependencyStatus::UnavailableOther); ++i) {
    auto status = static_cast<DependencyStatus>(i);
    if (text == DependencyStatusName(status)) return status;
  }
  return std::nullopt;
}

const char* FirebaseConsentTypeName(FirebaseConsentType type) {
  switch (type) {
    case FirebaseConsentType::AdUserData:
      return "AdUserData";
    case FirebaseConsentType::AnalyticsStorage:
      return "AnalyticsStorage";
    case FirebaseConsentType::AdPersonalization:
      return "AdPersonalization";
    case FirebaseConsentType::AdStorage:
      return "AdStorage";
  }
  return "AdStorage";
}

FirebaseSdk::FirebaseSdk(Engine& engine) : engine_(engine), alive_(std::make_shared<bool>(true)) {
  // Registers for frame callbacks, through which BeginFrame gets to run; the destructor undoes it.
  engine_.AddSystem(this);
}

FirebaseSdk::~FirebaseSdk() {
  *alive_ = false;
  // Destroying a joinable std::thread ends the program, so the check is waited for. An action it
  // has already posted may run later; that action holds its own share of the flag and returns on
  // seeing false.
  if (check_.joinable()) check_.join();
  engine_.RemoveSystem(this);
}

void FirebaseSdk::CheckAndFixDependenciesAsync(MainThreadPoster post,
                                               std::function<void(DependencyStatus)> continuation) {
  ++checksStarted_;
  // The settings are read here, on the main thread; the task only carries the answer across.
  std::string setting = engine_.settings().GetString("firebase.dependencies", "available");
  std::optional<DependencyStatus> parsed = ParseDependencyStatus(setting);
  if (!parsed) Log::Warning("firebase.dependencies: unknown value '" + setting + "', taken as UnavailableOther");
  DependencyStatus status = parsed.value_or(DependencyStatus::UnavailableOther);
  // Assigning to a std::thread that is still joinable calls std::terminate, so a second check
  // first blocks until the earlier thread has finished.
  if (check_.joinable()) check_.join();
  std::shared_ptr<bool> alive = alive_;
  check_ = std::thread([this, alive, status, post = std::move(post), continuation = std::move(continuation)] {
    // The device check takes a moment on the phone; the continuation never runs inside the call.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (!post) return;
    post([this, alive, status, continuation] {
      if (!*alive) return;
      // Set before the continuation, which can therefore call DefaultInstance and get the app
      // straight away. A later check with another outcome does not clear it.
      if (status == DependencyStatus::Available) dependenciesAvailable_ = true;
      if (continuation) continuation(status);
    });
  });
}

FirebaseApp* FirebaseSdk::DefaultInstance() {
  if (!app_ && dependenciesAvailable_) {
    app_ = std::make_unique<FirebaseApp>("[DEFAULT]");
    // Covers handlers that subscribed before the app existed; AddTokenReceived covers those that
    // come after it.
    if (!tokenHandlers_.empty() && token_.empty()) tokenPending_ = true;
  }
  return app_.get();
}

void FirebaseSdk::SetConsent(const std::vector<std::pair<FirebaseConsentType, FirebaseConsentStatus>>& consent) {
  // Appends without merging, so setting the same type twice leaves two entries, the later one
  // last.
  for (const auto& c : consent) consent_.push_back(c);
}

void FirebaseSdk::LogEvent(const std::string& name, const nlohmann::json& params) {
  // Tests the app, not the check's outcome: after a successful check this still throws until
  // DefaultInstance has been called.
  if (!app_) throw std::logic_error("Firebase is not initialised: no default app for event '" + name + "'");
  AnalyticsRecord::Of(engine_).Record(kService, name, params);
}

int FirebaseSdk::AddTokenReceived(TokenHandler handler) {
  // Token and message handlers draw ids from the same counter, so an id belongs to one list and
  // removing it from the other does nothing.
  int id = nextHandlerId_++;
  tokenHandlers_.emplace_back(id, std::move(handler));
  if (app_ && token_.empty()) tokenPending_ = true;
  return id;
}

void FirebaseSdk::RemoveTokenReceived(int id) {
  std::erase_if(tokenHandlers_, [id](const auto& h) { return h.first == id; });
}

int FirebaseSdk::AddMessageReceived(MessageHandler handler) {
  int id = nextHandlerId_++;
  messageHandlers_.emplace_back(id, std::move(handler));
  return id;
}

void FirebaseSdk::RemoveMessageReceived(int id) {
  std::erase_if(messageHandlers_, [id](const auto& h) { return h.first == id; });
}

void FirebaseSdk::InjectMessage(FirebaseMessage message) {
  // Only messages without an id use up a number, giving "msg-1", "msg-2" and so on.
  if (message.messageId.empty()) message.messageId = "msg-" + std::to_string(nextMessageId_++);
  inbox_.push_back(std::move(message));
  // Without an app nothing takes them: the device keeps a bounded number, as a phone's does.
  if (inbox_.size() > kMaxHeldMessages) {
    if (!droppedLogged_) {
      Log::Warning("Firebase messaging: no app to deliver to; only the newest " + std::to_string(kMaxHeldMessages) +
                   " messages are held");
      droppedLogged_ = true;
    }
    // The newest message is already in, so at 101 entries the front one, the oldest, goes and 100
    // remain.
    inbox_.erase(inbox_.begin());
  }
}

void FirebaseSdk::BeginFrame() {
  if (tokenPending_) {
    tokenPending_ = false;
    char text[32];
    // The token depends only on the engine seed, so equal seeds give equal tokens. "fcm-" plus 16
    // zero-padded hex digits and the terminator take 21 of the 32 bytes.
    std::snprintf(text, sizeof text, "fcm-%016llx",
                  static_cast<unsigned long long>(engine_.seed() * 0x9E3779B97F4A7C15ull));
    // Stored before the handlers run, so one that subscribes another handler finds token_ filled
    // and does not set tokenPending_ again.
    token_ = text;
    // Copies: a handler may subscribe or unsubscribe.
    auto handlers = tokenHandlers_;
    for (const auto& [id, handler] : handlers) {
      try {
        if (handler) handler(token_);
      } catch (const std::exception& e) {
        Log::Error(std::string("Firebase messaging: token handler failed: ") + e.what());
      }
    }
  }
  if (inbox_.empty()) return;
  // Messages wait for the app, as the phone holds them until the SDK is up.
  if (!app_) return;
  std::vector<FirebaseMessage> messages;
  // Emptying the inbox first means a message injected by a handler waits for the next frame
  // instead of changing the list being walked.
  messages.swap(inbox_);
  // Allows a fresh warning if messages are dropped again later.
  droppedLogged_ = false;
  // Working on a copy also means that a handler removed during this pass still receives the rest
  // of the batch.
  auto handlers = messageHandlers_;
  for (const FirebaseMessage& m : messages) {
    for (const auto& [id, handler] : handlers) {
      try {
        if (handler) handler(m);
      } catch (const std::exception& e) {
        Log::Error(std::string("Firebase messaging: message handler failed: ") + e.what());
      }
    }
  }
}

}  // namespace tw
