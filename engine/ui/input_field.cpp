/*
 * Text changes go through Set, which applies the limit, skips unchanged text, and updates the text
 * component and placeholder before onValueChanged runs. Typing needs focus, which Submit ends.
 */
#include "engine/ui/input_field.h"

namespace engine::ui {

namespace {
// Bytes of the form 10xxxxxx continue a character, so counting the others counts characters.
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }
}  // namespace

size_t CountUtf8(const std::string& text) {
  size_t n = 0;
  for (unsigned char c : text)
    if (!IsContinuation(c)) ++n;
  return n;
}

std::string TruncateUtf8(const std::string& text, size_t limit) {
  size_t chars = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (IsContinuation(static_cast<unsigned char>(text[i]))) continue;
    // Cuts only where a character starts: with limit 1, a two-byte character followed by "a" is
    // cut at byte 2.
    if (chars == limit) return text.substr(0, i);
    ++chars;
  }
  return text;
}

void InputField::Set(std::string text, bool notify) {
  if (characterLimit > 0) text = TruncateUtf8(text, static_cast<size_t>(characterLimit));
  if (text == text_) return;
  text_ = std::move(text);
  if (auto* t = textComponent.get()) t->SetText(text_);
  if (auto* p = placeholder.get()) p->GetObject().SetActive(text_.empty());
  if (notify) onValueChanged.Invoke(text_);
}

void InputField::SetText(std::string text) { Set(std::move(text), true); }
void InputField::SetTextWithoutNotify(std::string text) { Set(std::move(text), false); }

void InputField::TypeText(const std::string& text) {
  ActivateInputField();
  if (!focused_) return;
  Set(text_ + text, true);
}

void InputField::Submit() {
  if (!focused_) return;
  // Cleared before the event, so a handler that focuses the field again keeps that focus.
  focused_ = false;
  onEndEdit.Invoke(text_);
}

}  // namespace engine::ui
