#pragma once
// The kinds of popup and the buttons that close them.
#include <cstdint>
#include <functional>

namespace tavoril {

// Where the registry keeps a popup: Normal, Message, Common and Matching in the popup list, System
// on the system stack, Ticker nowhere.
enum class POPUP_TYPE : int32_t { Normal = 0, Message = 1, Common = 2, Ticker = 3, System = 4, Matching = 5 };

enum class POPUP_BUTTON_CLICK_TYPE : int32_t { Invalid = 0, Ok = 1, Cancel = 2, Close = 3 };

using PopupButtonClick = std::function<void(POPUP_BUTTON_CLICK_TYPE)>;

}  // namespace tavoril
