#pragma once
// Sends whatever is typed into its input field as a server command when editing ends.
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/ui/input_field.h"

namespace tavoril::Console {

class CommandMessage final : public engine::Component {
 public:
  engine::Handle<engine::ui::InputField> _inputField;

  // Bound to its button; the field is listened to once however often it is pressed.
  void OnClickInputButton();

 protected:
  void Start() override { OnClickInputButton(); }

 private:
  engine::Handle<engine::ui::InputField> subscribed_;
};

}  // namespace tavoril::Console
