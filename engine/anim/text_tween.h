#pragma once
// Typing tween: a text shows from empty to its whole, its visible characters appearing evenly
// over the duration. Rich-text tags (<...>) count for nothing and appear whole with the character
// after them, so a partial text never holds half a tag.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/tween.h"

namespace engine::anim {

// UTF-16 code units of a UTF-8 text: characters beyond the basic plane count two.
size_t Utf16Length(std::string_view utf8);

// The first `visible` characters of `text`, with every tag met before the next character.
std::string TypedPrefix(std::string_view text, size_t visible);

// A linear tween of the shown text from "" to `text`; `setter` receives each new prefix.
std::shared_ptr<Tweener> DoText(std::function<void(const std::string&)> setter, std::string text, float duration);

}  // namespace engine::anim
