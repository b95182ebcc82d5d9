#pragma once
// The outcome of one web request, handed to its completion callback on the main thread.

#include <string>

#include "platform/net/ImageRgba.h"

namespace tw {

enum class WebResultKind {
  Success,              // 2xx response, body read (and decoded, for pictures)
  ConnectionError,      // DNS, connect, refused, timeout, too many redirects, scheme not allowed
  ProtocolError,        // the server answered with a status other than 2xx (typically >= 400)
  DataProcessingError,  // body over the size cap, or a picture that does not decode
};

// Name of a result kind for logs ("ConnectionError").
const char* WebResultKindName(WebResultKind kind);

struct WebResult {
  WebResultKind kind = WebResultKind::ConnectionError;
  long httpStatus = 0;  // last HTTP status received, 0 when none was
  std::string text;     // body of a text request (also for ProtocolError); empty for pictures
  ImageRgba image;      // decoded picture of a texture request on Success
  std::string error;    // what went wrong, empty on Success

  bool Ok() const { return kind == WebResultKind::Success; }
};

}  // namespace tw
