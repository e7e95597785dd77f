/*
 * Turns UTF-8 text into glyph positions for one box. Layout decodes the bytes once and breaks them
 * into lines; with best fit it shrinks the size and breaks again until the block fits or the
 * minimum is reached, and only then places the block by its anchor. Measuring and placing add the
 * same advances and kerning, so alignment matches the placed glyphs.
 */
#include "engine/ui/TextLayout.h"

#include <cmath>

#include "engine/ui/Font.h"

namespace engine::ui {

namespace {

// Returns at least one line: empty text gives one empty line, and a trailing newline adds another.
// The space at which a line wraps is dropped.
std::vector<std::u32string> BreakLines(const Font& font, const std::u32string& text, float size, float width,
                                       bool wrap) {
  std::vector<std::u32string> lines;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(U'\n', start);
    if (end == std::u32string::npos) end = text.size();
    std::u32string paragraph = text.substr(start, end - start);
    if (!wrap) {
      lines.push_back(paragraph);
    } else {
      std::u32string line;
      size_t i = 0;
      while (i < paragraph.size()) {
        size_t wordEnd = paragraph.find(U' ', i);
        if (wordEnd == std::u32string::npos) wordEnd = paragraph.size();
        std::u32string word = paragraph.substr(i, wordEnd - i);
        std::u32string candidate = line.empty() ? word : line + U' ' + word;
        // The first word of a line is taken even when too wide, and the loop below cuts it;
        // otherwise an empty line would be pushed before it.
        if (TextLayout::MeasureWidth(font, candidate, size) <= width || candidate == word) {
          line = candidate;
        } else {
          lines.push_back(line);
          line = word;
        }
        // A word wider than the box is cut where it stops fitting.
        while (line.size() > 1 && TextLayout::MeasureWidth(font, line, size) > width) {
          // One character is kept even if it overflows, so cutting ends even in a box of no width.
          size_t fit = 1;
          while (fit < line.size() && TextLayout::MeasureWidth(font, line.substr(0, fit + 1), size) <= width)
            ++fit;
          lines.push_back(line.substr(0, fit));
          line = line.substr(fit);
        }
        i = wordEnd + 1;
      }
      lines.push_back(line);
    }
    start = end + 1;
  }
  return lines;
}

bool Fits(const Font& font, const std::vector<std::u32string>& lines, float size, const Rect& box,
          const TextSettings& s) {
  // Three lines need two line steps plus one ascent and descent; descent is negative, so it is
  // subtracted.
  float height =
      (lines.size() - 1) * font.LineHeight(size) * s.lineSpacing + font.Ascent(size) - font.Descent(size);
  if (height > box.height) return false;
  for (auto& line : lines)
    if (TextLayout::MeasureWidth(font, line, size) > box.width) return false;
  return true;
}

}  // namespace

std::u32string TextLayout::Decode(std::string_view utf8) {
  std::u32string out;
  for (size_t i = 0; i < utf8.size();) {
    auto byte = static_cast<unsigned char>(utf8[i]);
    int extra = byte < 0x80 ? 0 : (byte >> 5) == 6 ? 1 : (byte >> 4) == 14 ? 2 : (byte >> 3) == 30 ? 3 : -1;
    bool truncated = extra > 0 && i + extra >= utf8.size();
    if (extra < 0 || truncated) {
      out.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    // For E2 82 AC the mask is 0x0F and leaves 2; the two following bytes make it 0x82, then
    // 0x20AC.
    char32_t cp = extra == 0 ? byte : byte & (0x3F >> extra);
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      auto next = static_cast<unsigned char>(utf8[i + k]);
      if ((next & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (next & 0x3F);
    }
    out.push_back(ok ? cp : U'\uFFFD');
    // After a bad continuation byte only the lead byte is skipped, so a character starting right
    // behind it is still read.
    i += ok ? extra + 1 : 1;
  }
  return out;
}

float TextLayout::MeasureWidth(const Font& font, std::u32string_view line, float size) {
  float width = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    width += font.Advance(line[i], size);
    if (i + 1 < line.size()) width += font.Kerning(line[i], line[i + 1], size);
  }
  return width;
}

TextLayoutResult TextLayout::Layout(const Font& font, std::string_view text, const Rect& box,
                                    const TextSettings& settings) {
  std::u32string decoded = Decode(text);
  float size = settings.size;
  auto lines = BreakLines(font, decoded, size, box.width, settings.wrap);
  if (settings.bestFit) {
    // Wrapping depends on the size, so each step breaks the lines anew. From 14.5 with a minimum
    // of 12 the sizes tried are 13.5, 12.5 and 12, where the text may still overflow.
    while (size > settings.minSize && !Fits(font, lines, size, box, settings)) {
      size = std::max(settings.minSize, size - 1);
      lines = BreakLines(font, decoded, size, box.width, settings.wrap);
    }
  }
  TextLayoutResult result;
  result.size = size;
  float lineHeight = font.LineHeight(size) * settings.lineSpacing;
  float ascent = font.Ascent(size), descent = font.Descent(size);
  float blockHeight = (lines.size() - 1) * lineHeight + ascent - descent;
  int anchor = static_cast<int>(settings.anchor);
  int row = anchor / 3, column = anchor % 3;
  // Y grows upwards. In the middle row, a block 40 high in a box 100 high at y 0 has its top at 70
  // and its bottom at 30.
  float top = row == 0   ? box.YMax()
              : row == 1 ? box.y + (box.height + blockHeight) * 0.5f
                         : box.y + blockHeight;
  float minX = box.XMax(), maxX = box.x;
  for (size_t l = 0; l < lines.size(); ++l) {
    const std::u32string& line = lines[l];
    float width = MeasureWidth(font, line, size);
    result.lineWidths.push_back(width);
    float x = column == 0 ? box.x : column == 1 ? box.x + (box.width - width) * 0.5f : box.XMax() - width;
    minX = std::min(minX, x);
    maxX = std::max(maxX, x + width);
    float baseline = top - ascent - l * lineHeight;
    for (size_t i = 0; i < line.size(); ++i) {
      result.glyphs.push_back({line[i], {x, baseline}});
      x += font.Advance(line[i], size);
      if (i + 1 < line.size()) x += font.Kerning(line[i], line[i + 1], size);
    }
  }
  result.bounds = {std::min(minX, maxX), top - blockHeight, std::max(0.0f, maxX - minX), blockHeight};
  return result;
}

}  // namespace engine::ui
