/*
 * Ties the web client to the engine: settings become client limits, a reachability override and,
 * on request, a local server with an ad server on it. Text and picture requests have their address
 * resolved first and are then started by the client. Their callbacks run later, when the engine's
 * frame start reaches BeginFrame().
 */
#include "platform/net/WebService.h"

#include "platform/log/Log.h"

namespace tw {

namespace {
// The client's bounds: the defaults, each overridable by a setting (tests shorten them).
WebClientLimits LimitsFrom(const Settings& settings) {
  WebClientLimits limits;
  if (settings.Has("net.connectTimeoutMs"))
    limits.connectTimeout = std::chrono::milliseconds(settings.GetInt("net.connectTimeoutMs"));
  if (settings.Has("net.requestTimeoutMs"))
    limits.requestTimeout = std::chrono::milliseconds(settings.GetInt("net.requestTimeoutMs"));
  if (settings.Has("net.lowSpeedSeconds"))
    limits.lowSpeedTime = std::chrono::seconds(settings.GetInt("net.lowSpeedSeconds"));
  return limits;
}

// The ad server's starting settings: the defaults, each overridable by a setting.
AdServerSettings AdSettingsFrom(const Settings& settings) {
  AdServerSettings ads;
  ads.fillRate = settings.GetNumber("adServer.fillRate", ads.fillRate);
  ads.failureStatus = settings.GetInt("adServer.failureStatus", ads.failureStatus);
  ads.latencyMs = settings.GetInt("adServer.latencyMs", ads.latencyMs);
  return ads;
}
}  // namespace

// The client is given a pointer to reachability_, which is declared before it and so is built
// earlier and destroyed later.
WebService::WebService(Engine& engine) : engine_(engine), client_(LimitsFrom(engine.settings()), &reachability_) {
  const Settings& settings = engine.settings();
  if (settings.Has("net.reachable")) {
    const nlohmann::json& value = settings.values().at("net.reachable");
    if (value.is_boolean()) {
      reachability_.SetOverride(value.get<bool>());
    } else if (!(value.is_string() && value.get<std::string>() == "auto")) {
      Log::Warning("WebService: setting net.reachable must be true, false or \"auto\", found " + value.dump() +
                   "; probing the system");
    }
  }
  if (settings.GetBool("server.selfHost", false)) {
    auto server = std::make_unique<DevServer>(engine.contentDir() / "server");
    // A failed start is logged by the server; requests then fail as connection errors.
    if (server->Start(0)) {
      // Stored only after a successful start, because Resolve() takes a non-null server_ to mean
      // there is a running server to rewrite to.
      server_ = std::move(server);
      adServer_ = std::make_unique<AdServer>(*server_, engine.seed());
      adServer_->SetSettings(AdSettingsFrom(settings));
    }
  }
  // Registered last, when the members are set up; the destructor unregisters before any of them is
  // destroyed.
  engine_.AddSystem(this);
}

WebService::~WebService() { engine_.RemoveSystem(this); }

std::string WebService::Resolve(const std::string& url) const {
  const std::string prefix = kSelfHostPrefix;
  if (!server_ || url.compare(0, prefix.size(), prefix) != 0) return url;
  // The prefix's closing slash is cut off with it and put back here: the prefix followed by
  // "ads/list.json" gives the path "/ads/list.json".
  return server_->Url("/" + url.substr(prefix.size()));
}

WebRequestHandle WebService::GetText(const std::string& url, WebClient::Callback onDone, WebOptions options) {
  return client_.GetText(Resolve(url), std::move(onDone), options);
}

WebRequestHandle WebService::GetTexture(const std::string& url, WebClient::Callback onDone, WebOptions options) {
  return client_.GetTexture(Resolve(url), std::move(onDone), options);
}

void WebService::BeginFrame() { client_.DeliverCompleted(&engine_.tape()); }

}  // namespace tw
