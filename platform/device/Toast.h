#pragma once
// Short on-screen messages from game code: shown in-game for 2 s when a window draws, and always
// logged as "Toast: <message>".

#include <string>

namespace tw {

void ShowToast(const std::string& message);

}  // namespace tw
