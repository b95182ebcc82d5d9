#pragma once
// A failure of the consent SDK: an update that could not reach a verdict, a form that could not
// load or show.

#include <string>

namespace tw {

enum class ConsentFormErrorCode { InternalError = 1, InternetError = 2, InvalidOperation = 3, TimeOut = 4 };

struct ConsentFormError {
  ConsentFormErrorCode errorCode = ConsentFormErrorCode::InternalError;
  std::string message;
};

}  // namespace tw
