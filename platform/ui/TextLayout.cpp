/*
 * Lays text out in three steps: Shape turns it into coloured glyph items with advances, BreakLines
 * groups them into lines, and Run positions and emits them. Lines hold index ranges into the item
 * list, so that list must stay unchanged until Run ends. Draw and Measure share Run, which keeps
 * measured bounds equal to drawn ones for the same input.
 */
#include "platform/ui/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/ui/Font.h"
#include "platform/ui/RichText.h"

namespace tw {

namespace {

struct Item {
  uint32_t codepoint;
  Color color;
  Font* font;
  float advance;  // pixels, kerning with the previous item included
};

struct Line {
  // Half-open range: end is one past the last item, and the newline or space broken at is left
  // out.
  size_t begin = 0, end = 0;  // items
  float width = 0.0f;
};

std::vector<Item> Shape(const std::string& text, const TextStyle& style) {
  std::vector<Item> items;
  Font* regular = Font::Get(style.bold);
  if (!regular) return items;
  for (const RichTextRun& run : RichText::Parse(text, style.richText)) {
    Font* font = Font::Get(style.bold || run.bold);
    // A run's own colour keeps its RGB but multiplies its alpha by the style's, so coloured words
    // fade with the label: 0.5 and 0.5 give 0.25.
    Color color =
        run.color ? Color{run.color->r, run.color->g, run.color->b, run.color->a * style.color.a} : style.color;
    // No increment here: NextCodepoint moves i past the bytes it reads.
    for (size_t i = 0; i < run.text.size();) {
      uint32_t cp = NextCodepoint(run.text, i);
      // Dropped so that a CR LF pair makes a single line break.
      if (cp == '\r') continue;
      float advance = cp == '\n' ? 0.0f : font->Glyph(cp, style.pixelSize).advance;
      // Kerning applies only between neighbours of the same font, since a pair across fonts has no
      // shared table.
      if (!items.empty() && items.back().font == font && cp != '\n') {
        advance += font->Kerning(items.back().codepoint, cp, style.pixelSize);
      }
      items.push_back(Item{cp, color, font, advance});
    }
  }
  return items;
}

// Breaks at newlines and, when wrapping, at the last space that keeps the line inside the width;
// a word longer than the width is broken between letters.
std::vector<Line> BreakLines(const std::vector<Item>& items, float maxWidth, bool wrap) {
  std::vector<Line> lines;
  Line line;
  size_t lastSpace = SIZE_MAX;
  for (size_t i = 0; i < items.size(); ++i) {
    const Item& it = items[i];
    if (it.codepoint == '\n') {
      line.end = i;
      lines.push_back(line);
      line = Line{i + 1, i + 1, 0.0f};
      lastSpace = SIZE_MAX;
      continue;
    }
    // The half pixel absorbs float rounding. Requiring i > line.begin gives each line at least one
    // item even in a zero-width rect, and spaces may overhang because they are trimmed later.
    if (wrap && line.width + it.advance > maxWidth + 0.5f && i > line.begin && it.codepoint != ' ') {
      size_t breakAt = lastSpace != SIZE_MAX ? lastSpace : i;
      Line done{line.begin, breakAt, 0.0f};
      for (size_t k = done.begin; k < done.end; ++k) done.width += items[k].advance;
      lines.push_back(done);
      // The space broken at belongs to neither line. With advances of 10 and width 50, "hello
      // world" breaks at item 5 when the w arrives, and the next line starts at item 6.
      size_t next = lastSpace != SIZE_MAX ? lastSpace + 1 : i;
      line = Line{next, next, 0.0f};
      // Letters of the current word already passed move to the new line, so their widths are added
      // again.
      for (size_t k = next; k < i; ++k) line.width += items[k].advance;
      lastSpace = SIZE_MAX;
    }
    if (it.codepoint == ' ') lastSpace = i;
    line.width += it.advance;
  }
  // The last line is always added, so text ending in a newline counts an extra empty line in the
  // block height.
  line.end = items.size();
  lines.push_back(line);
  // Trailing spaces do not count for alignment.
  for (Line& l : lines) {
    while (l.end > l.begin && items[l.end - 1].codepoint == ' ') {
      l.width -= items[l.end - 1].advance;
      --l.end;
    }
  }
  return lines;
}

Rect Run(UIDrawList* list, const std::string& text, const Rect& rect, const TextStyle& style) {
  Font* font = Font::Get(style.bold);
  if (!font || text.empty() || style.pixelSize <= 0) return Rect{rect.x, rect.y, 0.0f, 0.0f};
  std::vector<Item> items = Shape(text, style);
  std::vector<Line> lines = BreakLines(items, rect.width, style.wrap);
  float lineHeight = font->LineHeight(style.pixelSize) * style.lineSpacing;
  float blockHeight = lineHeight * static_cast<float>(lines.size());
  int a = static_cast<int>(style.alignment);
  // Relies on the enum listing anchors row by row, three to a row: 4 gives column 1 and row 1, the
  // centre.
  int column = a % 3, row = a / 3;
  float top = row == 0 ? rect.y : row == 1 ? rect.y + (rect.height - blockHeight) * 0.5f : rect.yMax() - blockHeight;
  float ascent = font->Ascent(style.pixelSize);

  // Inverted bounds; if no glyph has a width they stay inverted, and the empty rect is returned
  // below.
  float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
  for (size_t li = 0; li < lines.size(); ++li) {
    const Line& line = lines[li];
    float x = column == 0 ? rect.x : column == 1 ? rect.x + (rect.width - line.width) * 0.5f : rect.xMax() - line.width;
    // Whole-pixel pens keep glyph bitmaps sampled one texel per pixel.
    x = std::round(x);
    float baseline = std::round(top + lineHeight * static_cast<float>(li) + ascent);
    for (size_t i = line.begin; i < line.end; ++i) {
      const Item& it = items[i];
      // Adds just the kerning, the part of the item's advance beyond the glyph's own, before the
      // quad is placed.
      x += it.advance - (it.font->Glyph(it.codepoint, style.pixelSize).advance);
      const GlyphInfo& g = it.font->Glyph(it.codepoint, style.pixelSize);
      if (g.width > 0.0f) {
        Rect q{x + g.offsetX, baseline + g.offsetY, g.width, g.height};
        if (list) list->AddQuad(q, it.color, it.font->atlas(), {g.u0, g.v0}, {g.u1, g.v1});
        minX = std::min(minX, q.x);
        minY = std::min(minY, q.y);
        maxX = std::max(maxX, q.xMax());
        maxY = std::max(maxY, q.yMax());
      }
      x += g.advance;
    }
  }
  if (maxX < minX) return Rect{rect.x, rect.y, 0.0f, 0.0f};
  return Rect{minX, minY, maxX - minX, maxY - minY};
}

}  // namespace

Rect TextLayout::Draw(UIDrawList& list, const std::string& text, const Rect& rect, const TextStyle& style) {
  return Run(&list, text, rect, style);
}

Rect TextLayout::Measure(const std::string& text, const Rect& rect, const TextStyle& style) {
  return Run(nullptr, text, rect, style);
}

}  // namespace tw
