#pragma once
// The cross-promotion links document: the store links of promoted games 1 to 4.

#include <string>

#include "platform/json/JsonFields.h"

namespace tw {

struct Credentials {
  std::string Gameurl1;  // store link of game 1
  std::string Gameurl2;  // store link of game 2
  std::string Gameurl3;  // store link of game 3
  std::string Gameurl4;  // store link of game 4

  static void Describe(JsonFields<Credentials>& f) {
    f.Field("Gameurl1", &Credentials::Gameurl1)
        .Field("Gameurl2", &Credentials::Gameurl2)
        .Field("Gameurl3", &Credentials::Gameurl3)
        .Field("Gameurl4", &Credentials::Gameurl4);
  }
};

}  // namespace tw
