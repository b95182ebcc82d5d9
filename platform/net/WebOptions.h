#pragma once
// Per-request switches of WebClient.

namespace tw {

struct WebOptions {
  // When false the request carries an empty `Expect:` header, so no proxy or library adds
  // `Expect: 100-continue` and waits for an interim answer first.
  bool expect100Continue = true;
};

}  // namespace tw
