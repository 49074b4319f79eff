/*
 * Types a text out by tweening a progress from 0 to 1 and turning it into a count of visible
 * characters. DoText counts them once with VisibleCount, then cuts the text with TypedPrefix when
 * the count changes. Both walk the UTF-8 by tag and code point in the same way, so their counts
 * agree.
 */
#include "engine/anim/text_tween.h"

#include <cmath>

namespace engine::anim {

namespace {

// The high bits of the first byte tell the length: 0xC3 shifted by 5 is 0x6, so 2 bytes.
size_t CodePointBytes(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  return 1;  // a stray byte stands alone
}

// The end of the tag starting at `at`, or npos when what starts there is no tag.
size_t TagEnd(std::string_view text, size_t at) {
  if (text[at] != '<') return std::string_view::npos;
  const size_t close = text.find('>', at + 1);
  return close == std::string_view::npos ? close : close + 1;
}

size_t VisibleCount(std::string_view text) {
  size_t count = 0;
  for (size_t i = 0; i < text.size();) {
    if (size_t end = TagEnd(text, i); end != std::string_view::npos) {
      i = end;
      continue;
    }
    i += CodePointBytes(static_cast<unsigned char>(text[i]));
    ++count;
  }
  return count;
}

}  // namespace

size_t Utf16Length(std::string_view utf8) {
  size_t units = 0;
  for (size_t i = 0; i < utf8.size();) {
    const size_t n = CodePointBytes(static_cast<unsigned char>(utf8[i]));
    units += n == 4 ? 2 : 1;
    i += n;
  }
  return units;
}

std::string TypedPrefix(std::string_view text, size_t visible) {
  size_t shown = 0, i = 0;
  while (i < text.size()) {
    if (size_t end = TagEnd(text, i); end != std::string_view::npos) {
      // With visible 2, "<b>ab</b><i>c</i>" gives "<b>ab</b>": the closing tag is taken and the
      // next opening tag stops the walk.
      if (shown == visible && visible > 0) {
        // A closing tag right after the last character goes with it, so the prefix stays balanced.
        if (i + 1 < text.size() && text[i + 1] == '/') {
          i = end;
          continue;
        }
        break;
      }
      i = end;
      continue;
    }
    if (shown == visible) break;
    i += CodePointBytes(static_cast<unsigned char>(text[i]));
    ++shown;
  }
  if (visible == 0) return {};
  // A character cut off at the end of the text can carry `i` past it, hence the min.
  return std::string(text.substr(0, std::min(i, text.size())));
}

std::shared_ptr<Tweener> DoText(std::function<void(const std::string&)> setter, std::string text, float duration) {
  const size_t total = VisibleCount(text);
  auto progress = std::make_shared<float>(0.0f);
  // The largest size_t equals no real count, so the first step always reaches the setter.
  auto shown = std::make_shared<size_t>(static_cast<size_t>(-1));
  setter(std::string());
  auto tween = To<float>([progress] { return *progress; },
                         [progress, shown, total, text = std::move(text), setter = std::move(setter)](float p) {
                           *progress = p;
                           // Ten characters at 0.55 show 5. The end is handled apart, so rounding
                           // cannot lose the last one.
                           const size_t visible =
                               p >= 1 ? total : static_cast<size_t>(std::floor(p * static_cast<float>(total)));
                           if (visible == *shown) return;
                           *shown = visible;
                           setter(visible >= total ? text : TypedPrefix(text, visible));
                         },
                         1.0f, duration);
  tween->SetEase(Ease::Linear);
  return tween;
}

}  // namespace engine::anim
