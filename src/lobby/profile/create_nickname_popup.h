#pragma once
// The first-nickname popup, shown once to a new player after the user-data load: it types an
// introduction, takes a name that obeys the length rule and sends it; an accepted name starts the
// first tutorial battle.
#include <string>
#include <string_view>

#include "engine/anim/tween.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/selectable.h"
#include "ui/popup/ui_popup_base.h"

namespace tavoril {

class CreateNicknamePopup final : public UIPopupBase {
 public:
  static constexpr const char* kTemplateName = "CreateNicknamePopup";
  static constexpr const char* kIntroduction = "Tutorial_Info0019";
  // Characters a second of the typed introduction.
  static constexpr float kTypingSpeed = 15;

  engine::Handle<engine::ui::InputField> input;
  engine::Handle<engine::ui::Text> dec;
  engine::Handle<engine::ui::Button> btn;
  engine::Handle<engine::Object> obj;
  // A name went out and no refusal has been closed since.
  bool SendPacket = false;

  static CreateNicknamePopup* ShowCreateNicknamePopup();
  // Each UTF-16 unit weighs 1 when ASCII, else 2 (a character beyond U+FFFF so weighs 4); the
  // rule holds for a weight of 4 to 16. Text that is not UTF-8 never holds.
  static bool CheckNickNameLength(std::string_view text);

  void SetPopup();
  void InputText(const std::string& text);
  void OnClickCreateNickname();
  void CreateCompleteNickName();
  void CreateFail();

 protected:
  void Start() override;

 private:
  engine::Routine SkipTypingOnPress();

  std::shared_ptr<engine::anim::Tweener> typing_;
};

}  // namespace tavoril
