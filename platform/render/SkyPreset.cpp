/*
 * Turns a preset's name into a full set of sky, sun, ambient and fog values, built afresh on each
 * call. The match is exact and case-sensitive, and any other name, the empty one included, gives
 * nullopt.
 */
#include "platform/render/SkyPreset.h"

namespace tw {

namespace {
// A string that FromHex does not accept becomes white, with no error raised here.
Color C(const char* hex) { return Color::FromHex(hex).value_or(Color::white()); }
}  // namespace

std::optional<SkyPreset> SkyPreset::Named(const std::string& name) {
  if (name == "day") {
    // The values are positional and must follow SkyPreset's field order.
    return SkyPreset{
        "day", C("#3F8FE0"), C("#BFE3F7"), C("#4A7FA8"), C("#FFF6E0"), Vector3{-0.3f, -0.8f, 0.5f}.normalized(),
        1.05f, C("#6F8BA8"), C("#C4E0F2"), 0.0035f,      false,        0.7f};
  }
  if (name == "evening") {
    return SkyPreset{
        "evening", C("#3B3F86"), C("#F6A565"), C("#5A4260"), C("#FFB070"), Vector3{-0.7f, -0.25f, 0.65f}.normalized(),
        0.9f,      C("#6A5070"), C("#E8A27A"), 0.004f,       false,        0.6f};
  }
  if (name == "night") {
    return SkyPreset{
        "night", C("#050A1E"), C("#1C2A4E"), C("#0A1020"), C("#9FB4E0"), Vector3{0.2f, -0.7f, 0.6f}.normalized(),
        0.35f,   C("#25324E"), C("#142038"), 0.005f,       true,         0.4f};
  }
  if (name == "rain") {
    return SkyPreset{
        "rain", C("#5A6570"), C("#9AA4AC"), C("#505A62"), C("#C8CED4"), Vector3{-0.2f, -0.9f, 0.3f}.normalized(),
        0.55f,  C("#6C7680"), C("#8E979F"), 0.009f,       false,        0.3f};
  }
  return std::nullopt;
}

}  // namespace tw
