#pragma once
// Whether the network looks usable: a non-loopback interface is up with an address and a default
// route exists. The system is probed at most once per kRefreshInterval; an override forces the
// answer (tests, the automation protocol, a command-line switch). Thread-safe.

#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <string_view>

namespace tw {

class Reachability {
 public:
  // Looks at the system and answers reachable or not.
  using Probe = std::function<bool()>;
  // Current time for the cache.
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  // How long a probe result is reused.
  static constexpr std::chrono::milliseconds kRefreshInterval{1000};

  // Probes the running system (ProbeSystem) on the steady clock.
  Reachability();
  // Probes with `probe` on `clock`; for tests.
  Reachability(Probe probe, Clock clock);

  // The override when set, else the cached probe result, probing again when it is older than kRefreshInterval.
  bool IsReachable();
  // Forces IsReachable() to `forced`; std::nullopt goes back to probing.
  void SetOverride(std::optional<bool> forced);
  // The override in force, if any.
  std::optional<bool> Override() const;

  // Linux: an up, non-loopback interface with an IPv4 or non-link-local IPv6 address, and a default route.
  static bool ProbeSystem();
  // Whether /proc/net/route text has an up IPv4 default route off the loopback interface.
  static bool HasIpv4DefaultRoute(std::string_view procNetRoute);
  // Whether /proc/net/ipv6_route text has an up, non-reject IPv6 default route (::/0) off the loopback interface.
  static bool HasIpv6DefaultRoute(std::string_view procNetIpv6Route);

 private:
  mutable std::mutex mutex_;  // guards everything below
  Probe probe_;
  Clock clock_;
  std::optional<bool> override_;                      // forced answer, if any
  std::optional<bool> cached_;                        // last probe result, none before the first
  std::chrono::steady_clock::time_point probedAt_{};  // when cached_ was probed
};

}  // namespace tw
