#pragma once
// Opens a promoted game's store link, the one thing the cross-promotion panels do with a link.
// Links come from the maker's documents, so they are handed only to the platform's URL opener,
// which opens http, https and market://details links and refuses (and logs) anything else.
// Main thread only.

#include <string>

namespace tw {

class PromoStoreLink {
 public:
  // Opens `link`; `who` names the panel and game for the log. False (logged) when the link is
  // empty or was refused; the caller's panel goes on either way.
  static bool Open(const std::string& link, const std::string& who);
};

}  // namespace tw
