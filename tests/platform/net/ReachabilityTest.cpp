/*
 * Tests the cached online check with a fake probe and a hand-moved clock, then the parsing of
 * Linux routing tables with literal text. The first part counts probes to tell a cached or
 * overridden answer from a fresh one. The parsing tests need no network, because the two route
 * functions take the table as a string.
 */
#include "platform/net/Reachability.h"

#include <gtest/gtest.h>

#include <chrono>

namespace tw {
namespace {

using namespace std::chrono_literals;

// A probe whose answer and call count the test controls, on a clock it moves by hand.
struct FakeSystem {
  bool online = true;
  int probes = 0;
  // Starts at the clock's epoch, so the first query has to probe although no time has passed.
  std::chrono::steady_clock::time_point now{};

  // Both lambdas capture `this`, so the FakeSystem must outlive the Reachability and stay in
  // place.
  Reachability Make() {
    // The comma operator counts the call first and then returns `online`.
    return Reachability([this] { return ++probes, online; }, [this] { return now; });
  }
};

TEST(Reachability, ProbesAtMostOncePerInterval) {
  FakeSystem system;
  auto reachability = system.Make();
  EXPECT_TRUE(reachability.IsReachable());
  system.online = false;
  // One millisecond short of the interval still gives the cached answer; the next step lands
  // exactly on the interval, which already counts as expired.
  system.now += Reachability::kRefreshInterval - 1ms;
  EXPECT_TRUE(reachability.IsReachable());  // still the cached answer
  EXPECT_EQ(system.probes, 1);
  system.now += 1ms;
  EXPECT_FALSE(reachability.IsReachable());
  EXPECT_EQ(system.probes, 2);
}

TEST(Reachability, OverrideForcesTheAnswerUntilCleared) {
  FakeSystem system;
  auto reachability = system.Make();
  reachability.SetOverride(false);
  EXPECT_FALSE(reachability.IsReachable());
  reachability.SetOverride(true);
  system.online = false;
  EXPECT_TRUE(reachability.IsReachable());
  // Neither overridden query ran the probe, so the system's real state played no part. Once the
  // override is cleared, the next query probes.
  EXPECT_EQ(system.probes, 0);
  EXPECT_EQ(reachability.Override(), std::optional<bool>(true));
  reachability.SetOverride(std::nullopt);
  EXPECT_FALSE(reachability.IsReachable());
  EXPECT_EQ(system.probes, 1);

  // The real probe runs (getifaddrs, /proc) without trouble; its answer depends on the machine.
  Reachability real;
  (void)real.IsReachable();
  real.SetOverride(false);
  EXPECT_FALSE(real.IsReachable());
}

TEST(Reachability, FindsIpv4DefaultRoutes) {
  const char* header = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
  // A default route has destination and mask 00000000, and bit 1 of its flags means up: 0003 has
  // it, 0002 does not. The wlan0 line has no final newline and must still be read. The line cut
  // short ends before the mask, so its zero destination is not enough.
  const struct {
    const char* name;
    std::string table;
    bool expected;
  } cases[] = {
      {"default via eth0", std::string(header) + "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n", true},
      {"default after a subnet route",
       std::string(header) + "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\nwlan0\t00000000\t0100A8C0\t00"
                             "03\t0\t0\t600\t00000000\t0\t0\t0",
       true},
      {"header only", header, false},
      {"empty", "", false},
      {"subnet route only", std::string(header) + "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n",
       false},
      {"default on loopback", std::string(header) + "lo\t00000000\t00000000\t0001\t0\t0\t0\t00000000\t0\t0\t0\n",
       false},
      {"default not up", std::string(header) + "eth0\t00000000\t010200C0\t0002\t0\t0\t0\t00000000\t0\t0\t0\n", false},
      {"cut short", std::string(header) + "eth0\t00000000\t010200C0\t0003\n", false},
      {"garbage flags", std::string(header) + "eth0\t00000000\t010200C0\tzz\t0\t0\t0\t00000000\t0\t0\t0\n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Reachability::HasIpv4DefaultRoute(c.table), c.expected);
  }
}

TEST(Reachability, FindsIpv6DefaultRoutesButNotTheLoopbackRejectRoute) {
  // An IPv6 address is 32 hex digits in this table, so this is the all-zero address.
  const std::string zeros(32, '0');
  const std::string rejectOnLo =
      zeros + " 00 " + zeros + " 00 " + zeros + " ffffffff 00000001 00000000 00200200       lo\n";
  // The prefix length is hexadecimal too: 40 means 64 bits, so this is no default route.
  const std::string subnet = "fd000000000000000000000000000000 40 " + zeros + " 00 " + zeros +
                             " 00000100 00000001 00000000 00000001     eth0\n";
  const std::string defaultEth0 =
      zeros + " 00 " + zeros + " 00 fd000000000000000000000000000001 00000400 00000002 00000000 00000003     eth0\n";
  // The flags are the ninth column. 00000201 is up but carries the reject bit 200, so that case
  // fails on this bit alone, on an interface that would otherwise do.
  const struct {
    const char* name;
    std::string table;
    bool expected;
  } cases[] = {
      {"default via eth0 among others", subnet + defaultEth0 + rejectOnLo, true},
      {"only the reject route", subnet + rejectOnLo, false},
      {"reject default on eth0",
       zeros + " 00 " + zeros + " 00 " + zeros + " 00000400 00000001 00000000 00000201 eth0\n", false},
      {"not up", zeros + " 00 " + zeros + " 00 " + zeros + " 00000400 00000001 00000000 00000002 eth0\n", false},
      {"empty", "", false},
      {"cut short", zeros + " 00 " + zeros + "\n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Reachability::HasIpv6DefaultRoute(c.table), c.expected);
  }
}

}  // namespace
}  // namespace tw
