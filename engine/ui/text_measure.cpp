/*
 * Estimates the size of a text without a font: a character advances by the full font size if wide
 * and by half of it otherwise. The UTF-8 text first becomes a list of glyphs, with rich text tags
 * dropped, and MeasureText then walks that list word by word, breaking lines at newlines and,
 * given a wrap width, between or inside words.
 */
#include "engine/ui/text_measure.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace engine::ui {

namespace {

// East Asian wide and full-width ranges.
constexpr std::array<std::pair<char32_t, char32_t>, 19> kWide{{
    {0x1100, 0x115F},   {0x231A, 0x231B},   {0x2329, 0x232A},   {0x2E80, 0x303E},   {0x3041, 0x33FF},
    {0x3400, 0x4DBF},   {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},   {0xA960, 0xA97F},   {0xAC00, 0xD7A3},
    {0xF900, 0xFAFF},   {0xFE10, 0xFE19},   {0xFE30, 0xFE6F},   {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6},
    {0x1F300, 0x1F64F}, {0x1F900, 0x1F9FF}, {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD},
}};

bool IsWide(char32_t c) {
  return std::any_of(kWide.begin(), kWide.end(), [c](auto r) { return c >= r.first && c <= r.second; });
}

// One character from `text` at `pos`, moving pos past it; a malformed sequence reads as U+FFFD
// and moves one byte.
char32_t DecodeUtf8(std::string_view text, size_t& pos) {
  auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char lead = byte(pos);
  // The lead byte's high bits give the length; 0 marks a byte that cannot start a sequence.
  int length = lead < 0x80           ? 1
               : (lead >> 5) == 0x6  ? 2
               : (lead >> 4) == 0xE  ? 3
               : (lead >> 3) == 0x1E ? 4
                                     : 0;
  if (length == 0 || pos + length > text.size()) {
    ++pos;
    return 0xFFFD;
  }
  // Keeps the lead's payload bits. For E2 82 AC the mask is 0x0F, and c runs 0x2, 0x82, 0x20AC.
  char32_t c = length == 1 ? lead : lead & (0x7F >> length);
  for (int i = 1; i < length; ++i) {
    unsigned char b = byte(pos + i);
    if ((b & 0xC0) != 0x80) {
      // Only the lead is skipped, so the byte that broke the sequence is read again as a possible
      // lead.
      ++pos;
      return 0xFFFD;
    }
    c = (c << 6) | (b & 0x3F);
  }
  pos += length;
  return c;
}

// Only the plain space separates words. A tab or a no-break space counts as a Letter and stays
// inside its word.
enum class GlyphKind { Letter, Space, Newline };
struct Glyph {
  GlyphKind kind;
  float advance;
};

std::vector<Glyph> Glyphs(std::string_view text, float fontSize, bool richText) {
  std::vector<Glyph> out;
  for (size_t pos = 0; pos < text.size();) {
    // A '<' that opens no known tag falls through and is measured as a character.
    if (richText && text[pos] == '<')
      if (size_t tag = RichTextTagLength(text, pos)) {
        pos += tag;
        continue;
      }
    char32_t c = DecodeUtf8(text, pos);
    GlyphKind kind = c == '\n' ? GlyphKind::Newline : c == ' ' ? GlyphKind::Space : GlyphKind::Letter;
    out.push_back({kind, CharacterAdvance(c, fontSize)});
  }
  return out;
}

}  // namespace

// Expects a '<' at pos. Returns the tag's length in bytes with both brackets, or 0 when it is no
// tag: "<size=20>" gives 9, "</b>" gives 4, "<b=1>" gives 0.
size_t RichTextTagLength(std::string_view text, size_t pos) {
  size_t end = text.find('>', pos);
  if (end == std::string_view::npos) return 0;
  std::string_view inside = text.substr(pos + 1, end - pos - 1);
  bool closing = !inside.empty() && inside.front() == '/';
  if (closing) inside.remove_prefix(1);
  size_t eq = inside.find('=');
  std::string_view name = inside.substr(0, eq);
  bool takesValue = name == "color" || name == "size";
  if (!takesValue && name != "b" && name != "i") return 0;
  bool hasValue = eq != std::string_view::npos && eq + 1 < inside.size();
  // Closing tags and those without a value must have no '='; an opening color or size needs
  // something after it.
  bool valid = closing || !takesValue ? eq == std::string_view::npos : hasValue;
  return valid ? end - pos + 1 : 0;
}

float CharacterAdvance(char32_t c, float fontSize) {
  if (c < 0x20 || c == 0x7F) return 0;  // controls ("\r", "\t", "\n") print nothing
  return IsWide(c) ? fontSize : fontSize * 0.5f;
}

TextExtent MeasureText(std::string_view text, float fontSize, bool richText, std::optional<float> wrapWidth) {
  std::vector<Glyph> glyphs = Glyphs(text, fontSize, richText);
  TextExtent extent;
  if (glyphs.empty()) return extent;
  // A line that fills the width exactly stays one line despite rounding.
  float limit = wrapWidth ? *wrapWidth + 0.001f : 0;
  float line = 0, pendingSpace = 0;
  extent.lines = 1;
  auto breakLine = [&] {
    extent.width = std::max(extent.width, line);
    line = pendingSpace = 0;
    ++extent.lines;
  };
  for (size_t i = 0; i < glyphs.size();) {
    if (glyphs[i].kind == GlyphKind::Newline) {
      // Spaces before a newline count towards the line's width, unlike those before a wrap.
      line += pendingSpace;
      breakLine();
      ++i;
      continue;
    }
    if (glyphs[i].kind == GlyphKind::Space) {
      pendingSpace += glyphs[i++].advance;
      continue;
    }
    size_t end = i;
    float word = 0;
    for (; end < glyphs.size() && glyphs[end].kind == GlyphKind::Letter; ++end) word += glyphs[end].advance;
    // At font size 10 and width 30, "abcd efg" needs 20 + 5 + 15 = 40, so it becomes two lines and
    // the width is 20. Testing line > 0 avoids an empty line before a first word that is too wide.
    if (wrapWidth && line > 0 && line + pendingSpace + word > limit)
      breakLine();  // the spaces before the word hang past the line's end
    line += pendingSpace;
    pendingSpace = 0;
    // A word too wide for a line of its own is split between characters. Each line takes at least
    // one, so even a width of 0 comes to an end.
    if (wrapWidth && line + word > limit) {
      for (; i < end; ++i) {
        if (line > 0 && line + glyphs[i].advance > limit) breakLine();
        line += glyphs[i].advance;
      }
    } else {
      line += word;
    }
    i = end;
  }
  // Spaces at the end of the text count, and the last line has no breakLine to record its width.
  line += pendingSpace;
  extent.width = std::max(extent.width, line);
  extent.height = static_cast<float>(extent.lines) * fontSize * kLineHeightPerFontSize;
  return extent;
}

}  // namespace engine::ui
