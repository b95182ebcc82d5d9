#pragma once
// One cloud message as the messaging event hands it over.

#include <map>
#include <string>

namespace tw {

struct FirebaseMessage {
  std::string from;                         // the sender
  std::string messageId;                    // unique per message
  std::map<std::string, std::string> data;  // the message's key/value payload
};

}  // namespace tw
