#pragma once
// Per-request switches of WebClient.

namespace tw {

struct WebOptions {
  // When false, `Expect:` is given to libcurl with no value, which keeps `Expect: 100-continue`
  // off the request so nothing waits for an interim answer first.
  bool expect100Continue = true;
};

}  // namespace tw
