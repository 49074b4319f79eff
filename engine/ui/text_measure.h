#pragma once
// The extent of a text without a font, so sizes come out the same on every machine: a narrow
// character (ASCII, half-width forms) advances half the font size, a wide one (Hangul, kana,
// ideographs, full-width forms) the whole font size, and lines are 1.2 font sizes apart.
#include <cstddef>
#include <optional>
#include <string_view>

namespace engine::ui {

inline constexpr float kLineHeightPerFontSize = 1.2f;

float CharacterAdvance(char32_t c, float fontSize);

// The length of a rich-text tag starting at `pos` ("<b>", "</color>", "<size=40>"), or 0 when
// the "<" there is shown as it stands.
size_t RichTextTagLength(std::string_view text, size_t pos);

struct TextExtent {
  float width = 0;  // the widest line
  float height = 0;
  int lines = 0;
};

// Lines break at "\n" and, given a wrap width, before a word that would run past it (a word wider
// than a whole line breaks between characters; the spaces at such a break take no room). With
// richText the tags b, i, color and size take no room.
TextExtent MeasureText(std::string_view text, float fontSize, bool richText,
                       std::optional<float> wrapWidth = std::nullopt);

}  // namespace engine::ui
