#include "platform/net/Reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <charconv>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/log/Log.h"

namespace tw {

namespace {

// Route flags from <linux/route.h>, spelled out to avoid that kernel header.
constexpr unsigned long kRouteUp = 0x0001;
constexpr unsigned long kRouteReject = 0x0200;

std::vector<std::string_view> SplitWhitespace(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    const size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    if (i > start) fields.push_back(line.substr(start, i - start));
  }
  return fields;
}

// Calls `onLine` for every line of `text`.
template <typename F>
void ForEachLine(std::string_view text, F onLine) {
  while (!text.empty()) {
    const size_t end = text.find('\n');
    onLine(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
}

bool ParseHex(std::string_view text, unsigned long& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  return error == std::errc() && end == text.data() + text.size();
}

bool IsAllZeros(std::string_view text) {
  return !text.empty() && text.find_first_not_of('0') == std::string_view::npos;
}

std::string ReadWholeFile(const char* path) {
  std::ifstream file(path);
  if (!file) return {};
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

bool HasUsableInterface() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool found = false;
  for (const ifaddrs* entry = list; entry != nullptr && !found; entry = entry->ifa_next) {
    if (entry->ifa_addr == nullptr) continue;
    if ((entry->ifa_flags & IFF_UP) == 0 || (entry->ifa_flags & IFF_LOOPBACK) != 0) continue;
    if (entry->ifa_addr->sa_family == AF_INET) {
      found = true;
    } else if (entry->ifa_addr->sa_family == AF_INET6) {
      // A link-local address alone reaches only the local segment, never the game's servers.
      const auto* v6 = reinterpret_cast<const sockaddr_in6*>(entry->ifa_addr);
      found = !IN6_IS_ADDR_LINKLOCAL(&v6->sin6_addr);
    }
  }
  freeifaddrs(list);
  return found;
}

}  // namespace

Reachability::Reachability() : Reachability(&Reachability::ProbeSystem, &std::chrono::steady_clock::now) {}

Reachability::Reachability(Probe probe, Clock clock) : probe_(std::move(probe)), clock_(std::move(clock)) {}

bool Reachability::IsReachable() {
  std::lock_guard lock(mutex_);
  if (override_) return *override_;
  const auto now = clock_();
  if (cached_ && now - probedAt_ < kRefreshInterval) return *cached_;
  const bool reachable = probe_();
  // Logged on changes only, so a flapping query loop does not flood the log.
  if (!cached_ || *cached_ != reachable)
    Log::Info(reachable ? "Reachability: network reachable" : "Reachability: network not reachable");
  cached_ = reachable;
  probedAt_ = now;
  return reachable;
}

void Reachability::SetOverride(std::optional<bool> forced) {
  std::lock_guard lock(mutex_);
  override_ = forced;
  if (forced) Log::Info(*forced ? "Reachability: forced online" : "Reachability: forced offline");
}

std::optional<bool> Reachability::Override() const {
  std::lock_guard lock(mutex_);
  return override_;
}

bool Reachability::ProbeSystem() {
  if (!HasUsableInterface()) return false;
  return HasIpv4DefaultRoute(ReadWholeFile("/proc/net/route")) ||
         HasIpv6DefaultRoute(ReadWholeFile("/proc/net/ipv6_route"));
}

bool Reachability::HasIpv4DefaultRoute(std::string_view procNetRoute) {
  // Columns: Iface Destination Gateway Flags RefCnt Use Metric Mask MTU Window IRTT; the first line is a header.
  bool found = false;
  ForEachLine(procNetRoute, [&found](std::string_view line) {
    const auto fields = SplitWhitespace(line);
    unsigned long flags = 0;
    if (found || fields.size() < 8 || !ParseHex(fields[3], flags)) return;
    found = fields[0] != "lo" && fields[1] == "00000000" && fields[7] == "00000000" && (flags & kRouteUp) != 0;
  });
  return found;
}

bool Reachability::HasIpv6DefaultRoute(std::string_view procNetIpv6Route) {
  // Columns: dest destPrefixLen src srcPrefixLen nextHop metric refCnt use flags iface; no header.
  bool found = false;
  ForEachLine(procNetIpv6Route, [&found](std::string_view line) {
    const auto fields = SplitWhitespace(line);
    unsigned long flags = 0;
    if (found || fields.size() < 10 || !ParseHex(fields[8], flags)) return;
    // The kernel lists an "unreachable ::/0" reject route on lo even with no network at all.
    found = fields[9] != "lo" && fields[0].size() == 32 && IsAllZeros(fields[0]) && fields[1] == "00" &&
            (flags & kRouteUp) != 0 && (flags & kRouteReject) == 0;
  });
  return found;
}

}  // namespace tw
