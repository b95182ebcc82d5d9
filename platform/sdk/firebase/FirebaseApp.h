#pragma once
// The Firebase SDK's app object; the default one exists once the dependency check has succeeded.
// Owned by FirebaseSdk, so it lives as long as the engine.

#include <string>

namespace tw {

class FirebaseApp {
 public:
  explicit FirebaseApp(std::string name) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }

 private:
  std::string name_;
};

}  // namespace tw
