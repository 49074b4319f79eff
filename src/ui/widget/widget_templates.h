#pragma once
// Builders of the widgets that screen templates place: each makes the widget under `parent` with
// its parts wired and its click routed to the widget.
#include <string_view>

#include "engine/core/object.h"
#include "ui/widget/class_icon.h"
#include "ui/widget/item_icon.h"
#include "ui/widget/red_dot.h"

namespace tavoril {

// BackImage, "Image", "CountText", "LevelText", "DisableRecvImage".
ItemIcon& MakeItemIcon(engine::Object* parent, std::string_view name);
QuestCardPackIcon& MakeQuestCardPackIcon(engine::Object* parent, std::string_view name);
// "IconImage" and "Star1" to "Star<stars>".
ClassIcon& MakeClassIcon(engine::Object* parent, std::string_view name, int stars = 3);
// "RedDot" with a "CountText" when asked.
RedDot& MakeRedDot(engine::Object* parent, std::string_view name, RedDotType type, bool withCount);

}  // namespace tavoril
