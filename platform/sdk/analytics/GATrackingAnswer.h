#pragma once
// The answer the simulated platform gives to an app-tracking permission request.

namespace tw {

enum class GATrackingAnswer { NotDetermined, Restricted, Denied, Authorized };

}  // namespace tw
