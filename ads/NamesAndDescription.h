/*
 * Holds the eight texts as plain strings and ties them to their JSON keys, so that one
 * FillFromJsonText call can fill the whole object.
 */
#pragma once
// The cross-promotion names document: the name and short description of promoted games 1 to 4.

#include <string>

#include "platform/json/JsonFields.h"

namespace tw {

struct NamesAndDescription {
  std::string GameName1;
  std::string GameDesc1;
  std::string GameName2;
  std::string GameDesc2;
  std::string GameName3;
  std::string GameDesc3;
  std::string GameName4;
  std::string GameDesc4;

  // Each key equals its member's name. The keys belong to the document's format, so a member may
  // be renamed freely but its string must stay.
  static void Describe(JsonFields<NamesAndDescription>& f) {
    f.Field("GameName1", &NamesAndDescription::GameName1)
        .Field("GameDesc1", &NamesAndDescription::GameDesc1)
        .Field("GameName2", &NamesAndDescription::GameName2)
        .Field("GameDesc2", &NamesAndDescription::GameDesc2)
        .Field("GameName3", &NamesAndDescription::GameName3)
        .Field("GameDesc3", &NamesAndDescription::GameDesc3)
        .Field("GameName4", &NamesAndDescription::GameName4)
        .Field("GameDesc4", &NamesAndDescription::GameDesc4);
  }
};

}  // namespace tw
