/*
 * Builds tooltips and small widgets in code and returns them with their part handles filled in.
 * Each tooltip builder gets its root and background from MakeTooltipRoot, adds its own texts and
 * pictures, and ends in Hidden, which switches the root off. Tooltips and their manager are
 * registered as templates under a name, while the icon and red dot builders are plain functions
 * for screen templates to call. Clickable icons start from MakeIconRoot, which puts the image, the
 * button and the icon component on one object.
 */
#include "ui/widget/widget_templates.h"

#include <fmt/format.h>

#include "engine/scene/templates.h"
#include "engine/ui/builders.h"
#include "engine/ui/layout_group.h"
#include "ui/tooltip/card_pack_tooltip.h"
#include "ui/tooltip/tooltip_kinds.h"
#include "ui/tooltip/tooltip_manager.h"
#include "ui/screen/ui_overlay.h"

namespace tavoril {

namespace {

// Derived from the overlay's order so that the two keep their distance: an overlay at 100 would
// put tooltips at 90.
constexpr int kTooltipSortingOrder = UIOverlay::kSortingOrder - 10;

// A tooltip root, built hidden: its getter shows it once it is filled.
template <typename T>
T& MakeTooltipRoot(engine::Object* parent, std::string_view name, engine::Vec2 size) {
  engine::Object* root = engine::ui::MakePanel(parent, name);
  auto& rect = engine::ui::RectOf(*root);
  rect.sizeDelta = size;
  auto* tooltip = root->AddComponent<T>();
  // The tooltip keeps handles to its root rectangle and background, so every builder that starts
  // here gets both wired without doing it itself.
  tooltip->TooltipRectTransform = rect.GetHandle<engine::ui::RectTransform>();
  auto& back = engine::ui::MakeImage(root, "BG");
  back.Rect().Stretch();
  tooltip->BackImage = engine::HandleOf(&back);
  return *tooltip;
}

// Called last by each tooltip builder, once the parts are attached. It returns the root object,
// which is what a template builder has to hand back.
engine::Object* Hidden(engine::Component& tooltip) {
  tooltip.GetObject().SetActive(false);
  return &tooltip.GetObject();
}

engine::Object* BuildTextTooltip(engine::Object* parent) {
  auto& tooltip = MakeTooltipRoot<TextTooltip>(parent, "TextTooltip", {400, 160});
  tooltip.Text = engine::HandleOf(&engine::ui::MakeText(&tooltip.GetObject(), "Text"));
  return Hidden(tooltip);
}

engine::Object* BuildCardTooltip(engine::Object* parent) {
  auto& tooltip = MakeTooltipRoot<CardTooltip>(parent, "CardTooltip", {500, 260});
  // Set on the card and monster tooltips only; the other builders leave the pivot at the
  // component's default.
  tooltip.tooltipPivot = PivotAlignment::BottomCenter;
  engine::Object* root = &tooltip.GetObject();
  tooltip.cardGrade = engine::HandleOf(&engine::ui::MakeImage(root, "CardGrade"));
  tooltip.cardType = engine::HandleOf(&engine::ui::MakeImage(root, "CardType"));
  tooltip.cardName = engine::HandleOf(&engine::ui::MakeText(root, "CardName"));
  tooltip.cardDec = engine::HandleOf(&engine::ui::MakeText(root, "CardDesc"));
  return Hidden(tooltip);
}

engine::Object* BuildCardClassTooltip(engine::Object* parent) {
  auto& tooltip = MakeTooltipRoot<CardClassTooltip>(parent, "CardClassTooltip", {460, 200});
  engine::Object* root = &tooltip.GetObject();
  tooltip.ClassName = engine::HandleOf(&engine::ui::MakeText(root, "ClassName"));
  tooltip.ClassDesc = engine::HandleOf(&engine::ui::MakeText(root, "ClassDesc"));
  return Hidden(tooltip);
}

engine::Object* BuildMonsterTooltip(engine::Object* parent) {
  auto& tooltip = MakeTooltipRoot<MonsterTooltip>(parent, "MonsterTooltip", {460, 200});
  tooltip.tooltipPivot = PivotAlignment::BottomCenter;
  engine::Object* root = &tooltip.GetObject();
  tooltip.monsterName = engine::HandleOf(&engine::ui::MakeText(root, "MonsterName"));
  tooltip.monsterDec = engine::HandleOf(&engine::ui::MakeText(root, "MonsterDesc"));
  return Hidden(tooltip);
}

engine::Object* BuildCardPackTooltip(engine::Object* parent) {
  auto& tooltip = MakeTooltipRoot<CardPackTooltip>(parent, "CardPackTooltip", {520, 320});
  engine::Object* root = &tooltip.GetObject();
  // Makes one entry, a panel with an icon and a text, and fills two handles of the tooltip. The
  // first refers to the whole panel, so an entry can be switched as a unit, and the second to the
  // text alone.
  auto withText = [](engine::Object* at, std::string_view name, engine::Handle<engine::Object>& object,
                     engine::Handle<engine::ui::Text>& text) {
    engine::Object* o = engine::ui::MakePanel(at, name);
    engine::ui::MakeImage(o, "Icon");
    object = o->GetHandle();
    text = engine::HandleOf(&engine::ui::MakeText(o, "Text"));
  };
  withText(root, "Gold", tooltip.Gold, tooltip.Gold_Text);
  withText(root, "TotalCard", tooltip.TotalCard, tooltip.TotalCard_Text);
  tooltip.bar = engine::ui::MakeImage(root, "Bar").GetObject().GetHandle();
  // The three card entries and the empty one are children of the grid, which lays them out in
  // cells of 120 by 60; the gold and total entries sit directly on the root.
  engine::Object* grid = engine::ui::MakePanel(root, "Grid");
  auto* layout = grid->AddComponent<engine::ui::GridLayoutGroup>();
  layout->cellSize = {120, 60};
  tooltip.grid = engine::HandleOf(&*layout);
  withText(grid, "Card_ssr", tooltip.Card_ssr, tooltip.Card_ssr_Text);
  withText(grid, "Card_sr", tooltip.Card_sr, tooltip.Card_sr_Text);
  withText(grid, "Card_r", tooltip.Card_r, tooltip.Card_r_Text);
  // A bare panel with no icon or text, kept by handle like the other entries.
  tooltip.EmptyCard = engine::ui::MakePanel(grid, "EmptyCard")->GetHandle();
  return Hidden(tooltip);
}

// The tooltip manager's own object: a canvas above the screens and below the overlay, taking no
// input (a press anywhere closes the tooltip), so its tooltips are drawn and dumped.
engine::Object* BuildTooltipManager(engine::Object* parent) {
  auto& canvas = engine::ui::MakeCanvas(parent, TooltipManager::kTitle, kTooltipSortingOrder);
  engine::Object* root = &canvas.GetObject();
  // The canvas stays enabled and only its raycaster is off, so tooltips are drawn but presses go
  // on to the canvases below.
  root->GetComponent<engine::ui::GraphicRaycaster>()->SetEnabled(false);
  root->AddComponent<TooltipManager>();
  return root;
}

// The key is built from the same constant that names the canvas, so renaming the title changes
// both together. The tooltip keys below repeat the names given to their roots as separate
// literals, which have to be edited in both places.
REGISTER_TEMPLATE(std::string("Manager/") + std::string(TooltipManager::kTitle), BuildTooltipManager);
REGISTER_TEMPLATE("TextTooltip", BuildTextTooltip);
REGISTER_TEMPLATE("CardTooltip", BuildCardTooltip);
REGISTER_TEMPLATE("CardClassTooltip", BuildCardClassTooltip);
REGISTER_TEMPLATE("MonsterTooltip", BuildMonsterTooltip);
REGISTER_TEMPLATE("CardPackTooltip", BuildCardPackTooltip);

// An icon's root: a button whose click runs the icon's handler.
template <typename T>
T& MakeIconRoot(engine::Object* parent, std::string_view name) {
  engine::Object* root = engine::ui::MakePanel(parent, name);
  engine::ui::RectOf(*root).sizeDelta = {120, 120};
  auto* image = root->AddComponent<engine::ui::Image>();
  auto* button = root->AddComponent<engine::ui::Button>();
  // The button's target graphic is the image on the same object, so the icon's whole 120 by 120
  // area belongs to the button.
  button->targetGraphic = image->template GetHandle<engine::ui::Graphic>();
  auto* icon = root->AddComponent<T>();
  // The listener holds a handle instead of a pointer, so a click after the icon component is gone
  // does nothing.
  button->onClick.AddListener([icon = icon->template GetHandle<T>()] {
    if (auto* i = icon.get()) i->OnClick();
  });
  return *icon;
}

}  // namespace

ItemIcon& MakeItemIcon(engine::Object* parent, std::string_view name) {
  auto& icon = MakeIconRoot<ItemIcon>(parent, name);
  engine::Object* root = &icon.GetObject();
  // The root image made for the button also serves as the item's background, so no separate object
  // is built for it.
  icon.BackImage = engine::HandleOf(root->GetComponent<engine::ui::Image>());
  auto& image = engine::ui::MakeImage(root, "Image");
  image.Rect().Stretch();
  // The picture covers the whole root; with raycasts off, presses on it reach the root image and
  // its button.
  image.raycastTarget = false;
  icon.Image = engine::HandleOf(&image);
  icon.CountText = engine::HandleOf(&engine::ui::MakeText(root, "CountText"));
  icon.LevelText = engine::HandleOf(&engine::ui::MakeText(root, "LevelText"));
  // The level text and the disabled mark start switched off, so code that needs them must activate
  // their objects; the count text is left active.
  icon.LevelText->GetObject().SetActive(false);
  auto& disabled = engine::ui::MakeImage(root, "DisableRecvImage");
  disabled.GetObject().SetActive(false);
  icon.DisableRecvImage = engine::HandleOf(&disabled);
  return icon;
}

QuestCardPackIcon& MakeQuestCardPackIcon(engine::Object* parent, std::string_view name) {
  auto& icon = MakeIconRoot<QuestCardPackIcon>(parent, name);
  // No handle to this picture is stored; it can only be found through the root's children.
  engine::ui::MakeImage(&icon.GetObject(), "Image").raycastTarget = false;
  return icon;
}

// Unlike the other icons this one has no button and takes no clicks.
ClassIcon& MakeClassIcon(engine::Object* parent, std::string_view name, int stars) {
  engine::Object* root = engine::ui::MakePanel(parent, name);
  auto* icon = root->AddComponent<ClassIcon>();
  icon->IconImage = engine::HandleOf(&engine::ui::MakeImage(root, "IconImage"));
  // Names count from 1 but the list from 0: with 3 stars, starObj[0] is Star1 and starObj[2] is
  // Star3. All start hidden, and a count of 0 leaves the list empty.
  for (int i = 1; i <= stars; ++i) {
    auto& star = engine::ui::MakeImage(root, fmt::format("Star{}", i));
    star.GetObject().SetActive(false);
    icon->starObj.push_back(star.GetObject().GetHandle());
  }
  return *icon;
}

RedDot& MakeRedDot(engine::Object* parent, std::string_view name, RedDotType type, bool withCount) {
  auto& image = engine::ui::MakeImage(parent, name);
  // Lets presses on the dot reach the button under it.
  image.raycastTarget = false;
  auto* dot = image.GetObject().AddComponent<RedDot>();
  dot->type = type;
  dot->redotImage = engine::HandleOf(&image);
  // Without a count the handle stays empty, and UpdateRedDot then skips the text and switches only
  // the image. With one, the text is a child of the dot's image object.
  if (withCount) dot->CountText = engine::HandleOf(&engine::ui::MakeText(&image.GetObject(), "CountText"));
  return *dot;
}

}  // namespace tavoril
