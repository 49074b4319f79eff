#pragma once
// A plain popup with the base behaviour only.
#include "ui/popup/ui_popup_base.h"

namespace tavoril {

class UIPopup : public UIPopupBase {};

}  // namespace tavoril
