/*
 * Maps each result kind to a fixed string literal; a value outside the enumeration yields
 * "Unknown" rather than an error.
 */
#include "platform/net/WebResult.h"

namespace tw {

const char* WebResultKindName(WebResultKind kind) {
  switch (kind) {
    case WebResultKind::Success:
      return "Success";
    case WebResultKind::ConnectionError:
      return "ConnectionError";
    case WebResultKind::ProtocolError:
      return "ProtocolError";
    case WebResultKind::DataProcessingError:
      return "DataProcessingError";
  }
  return "Unknown";
}

}  // namespace tw
