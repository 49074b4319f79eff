#pragma once
// A one-line text entry. Typing is injected (TypeText, Submit); the limit counts characters, not
// bytes, and never cuts a UTF-8 sequence.
#include <string>

#include "engine/ui/selectable.h"

namespace engine::ui {

class InputField final : public Selectable, public IPointerClickHandler {
 public:
  Event<const std::string&> onValueChanged;
  Event<const std::string&> onEndEdit;
  Handle<Text> textComponent;
  Handle<Text> placeholder;
  int characterLimit = 0;  // 0 = none

  const std::string& GetText() const { return text_; }
  void SetText(std::string text);
  void SetTextWithoutNotify(std::string text);
  bool IsFocused() const { return focused_; }
  void ActivateInputField() {
    if (IsInteractable()) focused_ = true;
  }
  // As if the player typed `text` at the end (focusing the field first).
  void TypeText(const std::string& text);
  // Ends editing: onEndEdit with the text, focus lost.
  void Submit();
  void OnPointerClick(PointerEventData&) override { ActivateInputField(); }

 private:
  void Set(std::string text, bool notify);
  std::string text_;
  bool focused_ = false;
};

// The first `limit` characters of a UTF-8 text.
std::string TruncateUtf8(const std::string& text, size_t limit);
size_t CountUtf8(const std::string& text);

}  // namespace engine::ui
