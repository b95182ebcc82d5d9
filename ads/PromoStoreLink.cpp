#include "ads/PromoStoreLink.h"

#include "platform/device/Application.h"
#include "platform/log/Log.h"

namespace tw {

bool PromoStoreLink::Open(const std::string& link, const std::string& who) {
  if (link.empty()) {
    Log::Warning(who + ": no store link to open");
    return false;
  }
  if (Application::OpenURL(link)) return true;
  // The opener has logged the link and why it was refused; this says where it came from.
  Log::Warning(who + ": store link not opened");
  return false;
}

}  // namespace tw
