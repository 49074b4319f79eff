#pragma once
// Builders for templates: each makes a node under `parent` with a RectTransform. A name with "/"
// makes the missing nodes on the way, so "Guage_obj/Guage" gives Guage_obj with Guage inside.
#include <string>
#include <string_view>

#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"

namespace engine::ui {

// A root canvas with a scaler and a raycaster.
Canvas& MakeCanvas(Object* parent, std::string_view name, int sortingOrder = 0);
Object* MakePanel(Object* parent, std::string_view name);
// A panel stretched over its parent.
Object* MakeStretchedPanel(Object* parent, std::string_view name);
Image& MakeImage(Object* parent, std::string_view name);
Text& MakeText(Object* parent, std::string_view name, std::string text = {});
// A button with an image and a "Text" child holding the label.
Button& MakeButton(Object* parent, std::string_view name, std::string label = {});
Toggle& MakeToggle(Object* parent, std::string_view name, bool isOn = false);
Slider& MakeSlider(Object* parent, std::string_view name, float min = 0, float max = 1);
ScrollRect& MakeScrollView(Object* parent, std::string_view name);
InputField& MakeInputField(Object* parent, std::string_view name);

}  // namespace engine::ui
