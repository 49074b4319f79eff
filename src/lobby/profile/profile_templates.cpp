// "UI/ProfilePopup", "UI/CreateNicknamePopup" and "UI/NickNameChangePopup". Child names are the
// ones the popups bind; the layout is this client's own.
#include <string>

#include "engine/scene/templates.h"
#include "engine/ui/builders.h"
#include "lobby/profile/create_nickname_popup.h"
#include "lobby/profile/nickname_change_popup.h"
#include "lobby/profile/profile_popup.h"
#include "ui/widget/template_parts.h"

namespace tavoril {
namespace {

namespace ui = engine::ui;
using template_parts::H;
using template_parts::Label;
using template_parts::Place;
using template_parts::Shape;

// The maze theme rows of the profile.
constexpr int kMazeThemeRows = 4;

// T is deduced from both the target and the method, so the two must name the same class; a method
// taken from a base class would not compile. The target is dereferenced at once and must not be
// null.
template <typename T>
ui::Button& Action(engine::Object* parent, std::string_view name, std::string label, engine::Vec2 at, T* target,
                   void (T::*op)()) {
  return template_parts::Bound(parent, name, std::move(label), at, {260, 90}, *target, op);
}

// A full-screen dimmed root that takes the taps meant for what lies under it, and its window.
engine::Object* PopupRoot(engine::Object* parent, std::string_view name, engine::Object*& window,
                          engine::Vec2 size) {
  // The builders put the popup component on this root, so when SetPopup resizes its own object to
  // the screen, the dimming image grows with it. The window is a child with a fixed size, handed
  // back through the reference because the root is what a builder returns.
  engine::Object* root = ui::MakePanel(parent, name);
  root->AddComponent<ui::Image>()->color = {0, 0, 0, 0.6f};
  window = Place(ui::MakePanel(root, "Window"), {0, 0}, size);
  window->AddComponent<ui::Image>();
  return root;
}

// Only the first slot, the close button, is filled; the other three stay empty. The caller has to
// store the result in CallbackButtons, since nothing is wired here.
UIPopupBase::UIPopupBase_Buttons CloseButton(engine::Object* window, engine::Vec2 at) {
  auto& close = ui::MakeButton(window, "CloseBtn", "X");
  Place(&close.GetObject(), at, {80, 80});
  return UIPopupBase::UIPopupBase_Buttons{H(close), {}, {}, {}};
}

// Returns a handle because these panels are kept in popup fields and switched on and off later.
engine::Handle<engine::Object> Group(engine::Object* parent, std::string_view name, engine::Vec2 at,
                                     engine::Vec2 size) {
  return Place(ui::MakePanel(parent, name), at, size)->GetHandle();
}

// Builds the whole tree and fills the popup's handles as it goes; texts and sprites that depend on
// the player stay unset until SetPopup. Parents have to be built before their children, because
// several children are attached through a handle stored a few lines earlier.
engine::Object* BuildProfilePopup(engine::Object* parent) {
  engine::Object* window = nullptr;
  engine::Object* root = PopupRoot(parent, "ProfilePopup", window, {960, 1600});
  auto* popup = root->AddComponent<ProfilePopup>();

  engine::Object* user = Place(ui::MakePanel(window, "User"), {0, 600}, {900, 300});
  popup->CharacterImageBG = H(Shape(user, "CharacterImageBG", {-330, 0}, {200, 200}));
  // Parented to the background image, so it moves with it and needs that handle filled first.
  popup->UserCharacterImage = H(Shape(&popup->CharacterImageBG->GetObject(), "UserCharacterImage", {0, 0}, {180, 180}));
  popup->NicName = H(Label(user, "NicName", {0, 90}));
  Action(user, "NickNameChangeBtn", "변경", {260, 90}, popup, &ProfilePopup::OnClickNickNameChange);
  popup->UID = H(Label(user, "UID", {0, 30}));
  popup->LevelIcon = H(Shape(user, "LevelIcon", {-60, -40}, {60, 60}));
  popup->Level = H(Label(user, "Level", {40, -40}, {100, 50}));
  popup->ClassIcon = H(Shape(user, "ClassIcon", {160, -40}, {60, 60}));
  popup->ClassText = H(Label(user, "ClassText", {260, -40}, {100, 50}));
  popup->Trophy = H(Label(user, "Trophy", {0, -100}));

  engine::Object* season = Place(ui::MakePanel(window, "Season"), {0, 260}, {900, 360});
  // Both season buttons run the same toggle; the method is not told which one was pressed.
  popup->CurSeasonBtn = H(Action(season, "CurSeasonBtn", "이번 시즌", {-200, 140}, popup, &ProfilePopup::OnClickSeason));
  popup->PrevSeasonBtn =
      H(Action(season, "PrevSeasonBtn", "지난 시즌", {200, 140}, popup, &ProfilePopup::OnClickSeason));
  // Each marker hangs under its own button, so ShowSeason can hide the marker while the button
  // stays usable.
  popup->CurSeasonOn = Group(&popup->CurSeasonBtn->GetObject(), "CurSeasonOn", {0, -50}, {260, 10});
  popup->PrevSeasonOn = Group(&popup->PrevSeasonBtn->GetObject(), "PrevSeasonOn", {0, -50}, {260, 10});
  // The two panels share one place and size because SetPopup shows exactly one of them.
  popup->SeasonPossible = Group(season, "SeasonPossible", {0, 0}, {900, 200});
  popup->SeasonImpossible = Group(season, "SeasonImpossible", {0, 0}, {900, 200});
  // The 4000 is written out in this text and has to be changed together with
  // ProfilePopup::kSeasonTrophy.
  Label(popup->SeasonImpossible.get(), "Text", {0, 0}, {800, 50}).SetText("4000 트로피부터 시즌 기록이 남습니다.");
  engine::Object* possible = popup->SeasonPossible.get();
  popup->SeasonClassIcon = H(Shape(possible, "SeasonClassIcon", {-330, 0}, {120, 120}));
  popup->SeasonClass = H(Label(possible, "SeasonClass", {-330, -80}));
  // Nested in SeasonPossible, so the figures need both panels shown. The class icon sits outside
  // this group and stays visible when ShowSeason hides a previous season's figures.
  popup->SeasonData = Group(possible, "SeasonData", {100, 0}, {600, 200});
  popup->SeasonPlay = H(Label(popup->SeasonData.get(), "SeasonPlay", {0, 40}));
  popup->SeasonWin = H(Label(popup->SeasonData.get(), "SeasonWin", {0, -40}));

  engine::Object* record = Place(ui::MakePanel(window, "Record"), {0, -120}, {900, 360});
  popup->PlayDate = H(Label(record, "PlayDate", {-220, 120}));
  popup->PVPWin = H(Label(record, "PVPWin", {-220, 40}));
  popup->PVPWinRate = H(Label(record, "PVPWinRate", {220, 40}));
  popup->TrophyCount = H(Label(record, "TrophyCount", {-220, -40}));
  popup->CardCount = H(Label(record, "CardCount", {-220, -120}));
  popup->CollectionCount = H(Label(record, "CollectionCount", {220, -120}));

  engine::Object* maze = Place(ui::MakePanel(window, "Maze"), {0, -560}, {900, 400});
  for (int i = 0; i < kMazeThemeRows; ++i) {
    // Rows step down by 100 from 150, giving 150, 50, -50 and -150; at a height of 90 that leaves
    // a gap of 10 between them.
    engine::Object* row = Place(ui::MakePanel(maze, "MazeTheme" + std::to_string(i)),
                                {0, 150.0f - 100.0f * static_cast<float>(i)}, {900, 90});
    // Name and count are pushed in the same pass, so one index means the same row in both lists,
    // as SetPopup expects.
    popup->MazeThemeNameList.push_back(H(Label(row, "Name", {-200, 0})));
    popup->MazeThemePlayCountList.push_back(H(Label(row, "Count", {250, 0}, {200, 50})));
  }
  popup->CallbackButtons = CloseButton(window, {430, 750});
  return root;
}
// The path has to agree with what lobby_ui::TemplatePath makes of ProfilePopup::kTemplateName, as
// that is how ShowProfilePopup asks for it.
REGISTER_TEMPLATE("UI/ProfilePopup", BuildProfilePopup);

// Unlike the other two popups, this one gets no close button and leaves CallbackButtons alone: the
// way on is an accepted name.
engine::Object* BuildCreateNicknamePopup(engine::Object* parent) {
  engine::Object* window = nullptr;
  engine::Object* root = PopupRoot(parent, "CreateNicknamePopup", window, {900, 800});
  auto* popup = root->AddComponent<CreateNicknamePopup>();
  engine::Object* body = Place(ui::MakePanel(window, "Body"), {0, 0}, {900, 800});
  // The body is kept as a handle because SetPopup switches it on when the popup is shown.
  popup->obj = body->GetHandle();
  auto& dec = Label(body, "dec", {0, 220}, {800, 200});
  dec.alignment = ui::TextAnchor::UpperLeft;
  popup->dec = H(dec);
  auto& input = ui::MakeInputField(body, "InputField");
  Place(&input.GetObject(), {0, -20}, {600, 90});
  input.placeholder->SetText("닉네임");
  // Every edit reaches InputText, which enables or disables the confirm button. The listener holds
  // a handle, so an edit arriving after the popup is gone is ignored.
  input.onValueChanged.AddListener([h = popup->GetHandle<CreateNicknamePopup>()](const std::string& text) {
    if (auto* p = h.get()) p->InputText(text);
  });
  popup->input = H(input);
  // The handle is stored because InputText and its length rule act on this button;
  // OnClickCreateNickname itself checks only for an empty name.
  popup->btn = H(Action(body, "CreateBtn", "확인", {0, -250}, popup, &CreateNicknamePopup::OnClickCreateNickname));
  return root;
}
REGISTER_TEMPLATE("UI/CreateNicknamePopup", BuildCreateNicknamePopup);

// Builds two panels of equal size in one window, the input and the completion notice, which
// RecvNickNameChangeResult swaps on success.
engine::Object* BuildNickNameChangePopup(engine::Object* parent) {
  engine::Object* window = nullptr;
  engine::Object* root = PopupRoot(parent, "NickNameChangePopup", window, {900, 900});
  auto* popup = root->AddComponent<NickNameChangePopup>();
  popup->NickNameChangeObject = Group(window, "ChangePanel", {0, 0}, {900, 900});
  engine::Object* change = popup->NickNameChangeObject.get();
  popup->Title = H(Label(change, "Title", {0, 350}));
  popup->Title->SetText("닉네임 변경");
  popup->Desc = H(Label(change, "Desc", {0, 220}, {800, 120}));
  popup->Desc->SetText("새 닉네임을 입력해주세요.");
  auto& input = ui::MakeInputField(change, "NewNickNameInputField");
  Place(&input.GetObject(), {0, 60}, {600, 90});
  popup->NewNickNameInputField = H(input);
  popup->CostItemIcon = H(Shape(change, "CostItemIcon", {-80, -100}, {60, 60}));
  popup->CostItemCountText = H(Label(change, "CostItemCountText", {60, -100}, {160, 50}));
  Action(change, "ChangeBtn", "변경", {0, -250}, popup, &NickNameChangePopup::OnClickNickNameChange);
  popup->ChangeCompleteObject = Group(window, "CompletePanel", {0, 0}, {900, 900});
  Label(popup->ChangeCompleteObject.get(), "Text", {0, 0}, {800, 60}).SetText("닉네임이 변경되었습니다.");
  // Hidden from the start so the two panels never overlap; SetPopup sets the same state again on
  // showing.
  popup->ChangeCompleteObject->SetActive(false);
  // Attached to the window instead of the change panel, so swapping the panels does not hide a
  // message.
  popup->MessageText = H(Label(window, "MessageText", {0, -380}, {800, 50}));
  popup->CallbackButtons = CloseButton(window, {400, 400});
  return root;
}
REGISTER_TEMPLATE("UI/NickNameChangePopup", BuildNickNameChangePopup);

}  // namespace
}  // namespace tavoril
