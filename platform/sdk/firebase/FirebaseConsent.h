#pragma once
// The consent kinds and answers the Firebase Analytics consent call takes.

namespace tw {

enum class FirebaseConsentType { AdUserData, AnalyticsStorage, AdPersonalization, AdStorage };
enum class FirebaseConsentStatus { Granted, Denied };

// "AdUserData", "AnalyticsStorage", "AdPersonalization", "AdStorage".
const char* FirebaseConsentTypeName(FirebaseConsentType type);

}  // namespace tw
