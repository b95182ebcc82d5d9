/*
 * Splits tagged text into runs that each have one colour and weight. Parse scans byte by byte,
 * asks ReadTag at each '<', and keeps a stack of colours and a bold depth so tags can nest. Text
 * gathered so far is flushed before a tag changes the look. Strip joins the runs of the same
 * parse, so it drops exactly the tags that Parse recognises.
 */
#include "platform/ui/RichText.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

namespace tw {

namespace {

// The colour names a tag may use instead of a hex value.
std::optional<Color> NamedColor(const std::string& name) {
  static const std::pair<const char*, const char*> kNames[] = {
      {"red", "#FF0000"},   {"green", "#008000"},  {"blue", "#0000FF"},   {"white", "#FFFFFF"},
      {"black", "#000000"}, {"yellow", "#FFFF00"}, {"orange", "#FFA500"}, {"grey", "#808080"}};
  for (const auto& [n, hex] : kNames) {
    if (name == n) return Color::FromHex(hex);
  }
  return std::nullopt;
}

enum class TagKind { None, ColorOpen, ColorClose, BoldOpen, BoldClose, Dropped };

// The length counts both angle brackets and is how far Parse skips. It matters only when the kind
// is not None.
struct Tag {
  TagKind kind = TagKind::None;
  std::optional<Color> color;
  size_t length = 0;
};

// Reads a recognised tag at text[i] == '<'; anything else is shown literally.
Tag ReadTag(const std::string& text, size_t i) {
  size_t end = text.find('>', i);
  // A '<' with no '>' within 40 bytes is taken as plain text, so a stray one does not swallow a
  // long passage.
  if (end == std::string::npos || end - i > 40) return {};
  std::string body = text.substr(i + 1, end - i - 1);
  Tag tag;
  tag.length = end - i + 1;
  // Names must match exactly, including case and spaces. A size needs a positive number after the
  // equals sign, otherwise the tag stays visible.
  if (body == "b") tag.kind = TagKind::BoldOpen;
  else if (body == "/b") tag.kind = TagKind::BoldClose;
  else if (body == "/color") tag.kind = TagKind::ColorClose;
  else if (body == "i" || body == "/i" || body == "/size") tag.kind = TagKind::Dropped;
  else if (body.rfind("size=", 0) == 0 && body.size() > 5 && std::atoi(body.c_str() + 5) > 0)
    tag.kind = TagKind::Dropped;
  else if (body.rfind("color=", 0) == 0) {
    std::string value = body.substr(6);
    // Quotes are removed only as a matching pair; a lone quote stays and the colour lookup sees
    // it.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
      value = value.substr(1, value.size() - 2);
    }
    tag.color = value.empty() || value.front() == '#' ? Color::FromHex(value) : NamedColor(value);
    // A colour that cannot be resolved leaves the kind at None, so the tag appears as text.
    tag.kind = tag.color ? TagKind::ColorOpen : TagKind::None;
  }
  return tag;
}

}  // namespace

std::vector<RichTextRun> RichText::Parse(const std::string& text, bool richText) {
  std::vector<RichTextRun> runs;
  if (!richText) {
    // Plain mode returns one run even for empty text, whereas rich mode returns none when no text
    // is left.
    runs.push_back(RichTextRun{text, std::nullopt, false});
    return runs;
  }
  std::vector<Color> colors;
  int bold = 0;
  RichTextRun current;
  auto flush = [&] {
    // Runs of the same look merge, so tags that change nothing leave one run.
    if (!current.text.empty()) {
      // In "a<i>b</i>" the dropped tags change nothing, so "b" joins "a" in a single run.
      bool sameLook = !runs.empty() && runs.back().bold == current.bold &&
                      runs.back().color.has_value() == current.color.has_value() &&
                      (!current.color || *runs.back().color == *current.color);
      if (sameLook) runs.back().text += current.text;
      else runs.push_back(current);
    }
    current.text.clear();
    current.color = colors.empty() ? std::nullopt : std::optional<Color>(colors.back());
    current.bold = bold > 0;
  };
  for (size_t i = 0; i < text.size();) {
    if (text[i] == '<') {
      Tag tag = ReadTag(text, i);
      if (tag.kind != TagKind::None) {
        flush();
        switch (tag.kind) {
          case TagKind::ColorOpen:
            colors.push_back(*tag.color);
            break;
          case TagKind::ColorClose:
            // A closing tag with nothing open is swallowed without effect. After a nested colour
            // closes, the outer one applies again.
            if (!colors.empty()) colors.pop_back();
            break;
          case TagKind::BoldOpen:
            ++bold;
            break;
          case TagKind::BoldClose:
            if (bold > 0) --bold;
            break;
          default:
            break;
        }
        // The flush above ran before the tag took effect, so the look has to be set again from the
        // updated state.
        current.color = colors.empty() ? std::nullopt : std::optional<Color>(colors.back());
        current.bold = bold > 0;
        i += tag.length;
        continue;
      }
    }
    // Copying single bytes keeps UTF-8 intact, as '<' cannot occur inside a multi-byte character.
    current.text.push_back(text[i]);
    ++i;
  }
  flush();
  return runs;
}

std::string RichText::Strip(const std::string& text) {
  std::string out;
  for (const RichTextRun& run : Parse(text, true)) out += run.text;
  return out;
}

}  // namespace tw
