#pragma once
// The engine's web facility: one WebClient whose finished requests are delivered at the start of
// every frame, the network reachability the game consults before it sends anything, and, when the
// setting "server.selfHost" is true, the maker's server documents (content/server/) served on
// 127.0.0.1 by a DevServer on a free port, with the development ad server (AdServer) on it.
// Server addresses in the settings that name
// "http://127.0.0.1:0/" are rewritten to that port inside GetText / GetTexture, so callers use the
// configured address as it stands. Reached through engine.GetService<WebService>(); main thread.
//
// Reachability follows the setting "net.reachable": true or false forces it, "auto" (or absent)
// probes the system; the automation command `network` changes it at run time. While it reads not
// reachable, every request fails as a ConnectionError without going out (the self-hosted server
// stands for the maker's remote servers, so it is out of reach as well). The settings
// "net.connectTimeoutMs", "net.requestTimeoutMs" and "net.lowSpeedSeconds" replace the client's
// default bounds when present. The ad server starts from the settings "adServer.fillRate",
// "adServer.failureStatus" and "adServer.latencyMs" when present (see AdServerSettings).

#include <memory>
#include <string>

#include "platform/net/AdServer.h"
#include "platform/net/DevServer.h"
#include "platform/net/Reachability.h"
#include "platform/net/WebClient.h"
#include "platform/runtime/Engine.h"

namespace tw {

class WebService : public EngineService, public EngineSystem {
 public:
  // Address prefix that stands for the self-hosted server in the settings.
  static constexpr const char* kSelfHostPrefix = "http://127.0.0.1:0/";

  // Registers as an engine system, applies "net.reachable" and starts the self-hosted server when
  // the settings ask for it.
  explicit WebService(Engine& engine);
  // Unregisters; requests still running are dropped without their callbacks.
  ~WebService() override;
  WebService(const WebService&) = delete;
  WebService& operator=(const WebService&) = delete;

  // GET of a text document / picture at `url` (rewritten when self-hosting); see WebClient.
  [[nodiscard]] WebRequestHandle GetText(const std::string& url, WebClient::Callback onDone, WebOptions options = {});
  [[nodiscard]] WebRequestHandle GetTexture(const std::string& url, WebClient::Callback onDone,
                                            WebOptions options = {});

  // `url` with the self-host prefix replaced by the running server's address.
  std::string Resolve(const std::string& url) const;

  // Whether the network is usable (override, else the cached system probe).
  bool IsReachable() { return reachability_.IsReachable(); }
  Reachability& reachability() { return reachability_; }
  // The self-hosted server, nullptr when not self-hosting or when it failed to start.
  DevServer* selfHostServer() const { return server_.get(); }
  // The ad server on it; nullptr likewise. Its settings may be changed from any thread.
  AdServer* adServer() const { return adServer_.get(); }

  // Frame start: runs the callbacks of finished requests.
  void BeginFrame() override;

 private:
  Engine& engine_;
  Reachability reachability_;
  std::unique_ptr<AdServer> adServer_;  // before server_, so the server stops before its handlers go
  std::unique_ptr<DevServer> server_;   // present while self-hosting
  WebClient client_;                    // last member: its worker stops first
};

}  // namespace tw
