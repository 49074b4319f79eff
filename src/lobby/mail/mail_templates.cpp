// The mail screens' templates: "UI/MailBox", "UI/MailSlot" and "UI/MailBoxPopup". Child names are
// the ones the components bind; the layout is this client's own. Decorations let the pointer
// through to the buttons under them.
#include <string>

#include "engine/scene/templates.h"
#include "engine/ui/builders.h"
#include "lobby/mail/mail_popup.h"
#include "lobby/mail/mail_slot.h"
#include "lobby/mail/mail_ui.h"
#include "lobby/popup_template_parts.h"
#include "ui/widget/template_parts.h"
#include "ui/widget/widget_templates.h"

namespace tavoril {
namespace {

namespace ui = engine::ui;
using template_parts::H;
using template_parts::Label;
using template_parts::Place;
using template_parts::Shape;

// The interface click of the sample's sound table.
constexpr int32_t kMailTouchSound = 2;
// Also the number of attachments a mail can show, since SetPopup fills no more icons than itemList
// holds.
constexpr int kAttachmentIcons = 4;

// MailSlot sits on the root object because MailUI::Refresh looks for it there with GetComponent
// and destroys an object that lacks it.
engine::Object* BuildMailSlot(engine::Object* parent) {
  auto& bg = ui::MakeImage(parent, "MailSlot");
  engine::Object* root = Place(&bg.GetObject(), {0, 0}, {960, 180});
  auto& slot = *root->AddComponent<MailSlot>();
  slot.MailTouchSoundID = kMailTouchSound;
  auto& button = *root->AddComponent<ui::Button>();
  button.targetGraphic = bg.GetHandle<ui::Graphic>();
  // The listener holds a handle, not a pointer, and checks it at the click, so a slot that is gone
  // is left alone.
  button.onClick.AddListener([h = slot.GetHandle<MailSlot>()] {
    if (auto* s = h.get()) s->OnClick();
  });
  slot.MainItemImage = H(Shape(root, "MainItemImage", {-380, 0}, {140, 140}));
  slot.Title = H(Label(root, "Title", {0, 40}, {560, 50}));
  slot.From = H(Label(root, "From", {0, -20}, {560, 40}));
  slot.Time = H(Label(root, "Time", {340, -60}, {260, 40}));
  auto& dot = Shape(root, "RedDot", {440, 60}, {40, 40});
  // IsUnread reads this object's active state, so a new slot counts as read until SetSlot gives it
  // a mail.
  dot.GetObject().SetActive(false);
  slot.RedDot = H(dot);
  return root;
}
REGISTER_TEMPLATE("UI/MailSlot", BuildMailSlot);

engine::Object* BuildMailBox(engine::Object* parent) {
  engine::Object* window = nullptr;
  // DimmedPopup also sets window, the parent of everything placed below; the function still
  // returns the popup's own object, not the window.
  auto& box = popup_parts::DimmedPopup<MailUI>(parent, "MailBox", {1000, 1700}, window);
  Label(window, "Header", {0, 780}, {400, 60}).SetText("우편함");
  box.MailCount = H(Label(window, "MailCount", {380, 780}, {200, 50}));
  // Left empty here: Refresh creates the slots under it as mails need them.
  box.content = popup_parts::Column(window, "content", {0, -50}, {960, 1500}, 16)->GetHandle();
  popup_parts::CloseButton(box, window, {450, 800});
  return &box.GetObject();
}
REGISTER_TEMPLATE("UI/MailBox", BuildMailBox);

engine::Object* BuildMailBoxPopup(engine::Object* parent) {
  engine::Object* window = nullptr;
  auto& popup = popup_parts::DimmedPopup<MailPopup>(parent, "MailBoxPopup", {900, 1100}, window);
  popup.Title = H(Label(window, "Title", {0, 470}, {800, 60}));
  popup.MSG = H(Label(window, "MSG", {0, 250}, {800, 300}));
  popup.Time = H(Label(window, "Time", {0, 60}, {400, 50}));
  engine::Object* items = Place(ui::MakePanel(window, "Items"), {0, -150}, {800, 160});
  for (int j = 0; j < kAttachmentIcons; ++j) {
    ItemIcon& icon = MakeItemIcon(items, "ItemIcon" + std::to_string(j));
    // The four icons stand at x = -300, -100, 100 and 300, evenly about the middle; at 140 wide
    // they leave gaps of 60.
    Place(&icon.GetObject(), {-300.0f + 200 * j, 0}, {140, 140});
    // Hidden until SetPopup finds an attachment for it.
    icon.GetObject().SetActive(false);
    // The order of adding matters: attachment j goes to icon j, so the list runs from left to
    // right.
    popup.itemList.push_back(H(icon));
  }
  auto& take = ui::MakeButton(window, "GetBtn", "받기");
  Place(&take.GetObject(), {0, -420}, {300, 110});
  take.onClick.AddListener([h = popup.GetHandle<MailPopup>()] {
    if (auto* p = h.get()) p->OnClickGetMailItem();
  });
  auto& close = ui::MakeButton(window, "CloseBtn", "X");
  Place(&close.GetObject(), {400, 500}, {90, 90});
  close.onClick.AddListener([h = popup.GetHandle<MailPopup>()] {
    if (auto* p = h.get()) p->OnClickClose();
  });
  return &popup.GetObject();
}
// The path has to match the popup's kTemplateName, "MailBoxPopup", which TemplatePath turns into
// "UI/MailBoxPopup" when the name table has no entry for it.
REGISTER_TEMPLATE("UI/MailBoxPopup", BuildMailBoxPopup);

}  // namespace
}  // namespace tavoril
