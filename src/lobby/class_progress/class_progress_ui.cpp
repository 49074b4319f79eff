/*
 * Runs the trophy road screen, which stacks class pages from the bottom and makes them on demand.
 * SetClassProgressUI creates or reuses the screen and calls SetData, which makes the pages around
 * the player's class, places the marker and, after a delay, scrolls to the player. FirstPage works
 * out that scroll target and keeps it in BtnValue; DragPage compares the scroll with it to offer
 * the return buttons and makes further pages as they come near. PlaceMarker has to run before
 * FirstPage, which reads the bar it found.
 */
#include "lobby/class_progress/class_progress_ui.h"

#include <algorithm>
#include <string>

#include "app/assets/prefab_const_data.h"
#include "app/assets/resource_manager.h"
#include "app/coroutine_ex.h"
#include "app/sound/lobby_bgm_sound.h"
#include "data/tbl.h"
#include "engine/anim/tween.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/camera.h"
#include "lobby/lobby_panel_holder.h"
#include "lobby/lobby_screens.h"
#include "lobby/lobby_ui_util.h"
#include "ui/screen/ui_manager.h"
#include "user/user_info_manager.h"

namespace tavoril {

using namespace lobby_ui;
namespace ui = engine::ui;

namespace {

// Waited twice on opening: before FirstPage, then before scrolling is handled. The first scroll
// takes 0.2 seconds, so it ends within the second wait.
constexpr float kSettleDelay = 0.5f;
constexpr float kFirstScrollTime = 0.2f;
constexpr float kReturnScrollTime = 0.5f;

void ShowButton(const engine::Handle<ui::Button>& button, bool shown) {
  if (auto* b = button.get()) b->GetObject().SetActive(shown);
}

float Height(const engine::Object& o) { return ui::RectOf(const_cast<engine::Object&>(o)).GetRect().height; }

}  // namespace

float ClassProgressUI::ScrollValue() const { return scrollrect ? scrollrect->NormalizedPosition().y : 0; }

void ClassProgressUI::SetScrollValue(float value) {
  if (auto* scroll = scrollrect.get()) scroll->SetNormalizedPosition({scroll->NormalizedPosition().x, value});
}

void ClassProgressUI::TweenScrollTo(float value, float seconds) {
  auto self = GetHandle<ClassProgressUI>();
  // Stops a scroll still under way, which would otherwise write the same value as the new one in
  // each update.
  engine::anim::TweenEngine::KillTweensOf(&GetObject());
  engine::anim::To<float>([self] { return self ? self->ScrollValue() : 0.0f; },
                          [self](float v) {
                            if (auto* s = self.get()) s->SetScrollValue(v);
                          },
                          value, seconds)
      ->SetTarget(&GetObject());
}

float ClassProgressUI::ContentY(const engine::Object& node) const {
  const ui::RectTransform* content = scrollrect ? scrollrect->content.get() : nullptr;
  if (!content) return 0;
  // Subtracting yMin makes the result the height above the content's bottom edge, wherever its
  // pivot is.
  return content->GetObject().InverseTransformPoint(node.Position()).y - content->GetRect().yMin();
}

// Returns the page of a class, making it under its anchor on first use; null for a class out of
// range or a prefab that yields no page.
ClassProgressPage* ClassProgressUI::MakePage(int32_t classNum) {
  if (classNum < 1 || classNum > kPages) return nullptr;
  const size_t slot = static_cast<size_t>(classNum - 1);
  ClassProgressPage* page = PageList[slot].get();
  if (!page) {
    engine::Object* anchor = ObjList[slot].get();
    auto prefab = anchor ? PrefabConstData::GetPrefab(ClassProgressPage::TemplateOf(classNum)) : nullptr;
    engine::Object* made = prefab ? ResourceManager::Instance().InstantiatePrefab(prefab, anchor) : nullptr;
    page = made ? made->GetComponent<ClassProgressPage>() : nullptr;
    if (!page) {
      engine::log::Error("class {}: {} made no page", classNum, ClassProgressPage::TemplateOf(classNum));
      if (made) engine::Destroy(made);
      return nullptr;
    }
    // The page needs its screen, class and start trophies before LoadPage below, which reads them
    // to build the cards and bounds.
    page->clasProgress = GetHandle<ClassProgressUI>();
    made->GetTransform().localScale = engine::Vec3::One();
    ui::RectOf(*made).SetAnchoredPosition({0, 0});
    auto row = TBL::CLASSDATA_TABLE::FindById(classNum);
    page->SetPage(classNum, row ? row->Trophy : 0);
    PageList[slot] = page->GetHandle<ClassProgressPage>();
  }
  page->LoadPage();
  return page;
}

// Finds the first bar whose upper bound is above the player's trophies, fills it in proportion and
// puts the marker at that height. When the trophies reach the last bound no bar matches and
// firstTransform is left as it was.
void ClassProgressUI::PlaceMarker() {
  const UserInfoManager& user = *UserInfoManager::Instance();
  const int32_t c = user.m_iClass;
  const int32_t t = user.m_iTrophy;
  ClassProgressPage* page = c >= 1 && c <= kPages ? PageList[static_cast<size_t>(c - 1)].get() : nullptr;
  engine::Object* marker = btn.get();
  if (!page) return;
  int32_t a = page->StartTrophy;
  for (size_t i = 0; i < page->ProgessValue.size(); ++i) {
    const int32_t v = page->ProgessValue[i];
    if (t >= v) {
      a = v;
      continue;
    }
    ui::Image* bar = i < page->progressImage.size() ? page->progressImage[i].get() : nullptr;
    if (!bar) return;
    // With bounds 300 and 500 and 350 trophies the fill is 50 / 200 = 0.25, which puts the marker
    // 40 up a bar 160 high. The last class's top bar is full from 8001 on instead of growing
    // towards 10000.
    const float fill = v == ClassProgressPage::kLastClassTop && t > ClassProgressPage::kLastClassStep ? 1
                       : v > a                               ? static_cast<float>(t - a) / static_cast<float>(v - a)
                                                             : 0;
    bar->SetFillAmount(fill);
    if (marker) {
      // The marker is placed in the bar's own frame first, then handed to the bar's parent with
      // its world position kept.
      marker->SetParent(&bar->GetObject(), false);
      auto& rect = ui::RectOf(*marker);
      rect.anchorMin = rect.anchorMax = {0.5f, 0};
      rect.SetAnchoredPosition({0, Height(bar->GetObject()) * fill});
      marker->SetParent(bar->GetObject().Parent(), true);
    }
    firstTransform = bar->GetObject().GetHandle();
    return;
  }
}

void ClassProgressUI::SetData(const std::vector<int32_t>& list) {
  ShowButton(UpBtn, false);
  ShowButton(DownBtn, false);
  ReceiveCompleteList = list;
  const UserInfoManager& user = *UserInfoManager::Instance();
  const int32_t c = user.m_iClass;
  // Class 1 makes pages 1 to 3, class 2 pages 1 to 4 and class 7 pages 6 to 9. The player's own
  // page is among them, as PlaceMarker needs.
  const int32_t first = c > 2 ? c - 1 : 1;
  const int32_t last = c > 2 ? std::min(c + 2, kPages) : c + 2;
  for (int32_t cls = first; cls <= last; ++cls) MakePage(cls);
  // Cleared so that FirstPage cannot aim at a bar from an earlier opening if PlaceMarker finds
  // none.
  firstTransform = {};
  PlaceMarker();
  SetText(UserTrophy, std::to_string(user.m_iTrophy));
  SetScrollValue(0);
  CoroutineEx::StartWaitThenCallback(this, kSettleDelay, [self = GetHandle<ClassProgressUI>()] {
    if (auto* s = self.get()) {
      // FirstPage sets BtnValue, so it has to come before the scroll that uses it.
      s->FirstPage();
      s->TweenScrollTo(s->BtnValue, kFirstScrollTime);
    }
  });
}

void ClassProgressUI::FirstPage() {
  const ui::RectTransform* content = scrollrect ? scrollrect->content.get() : nullptr;
  const float view = scrollrect ? scrollrect->View().GetRect().height : 0;
  const float range = content ? content->GetRect().height - view : 0;
  // Content no taller than the view cannot scroll; BtnValue then keeps its value and the division
  // by zero is avoided.
  if (range > 0) {
    if (engine::Object* bar = firstTransform.get()) {
      // Puts the bar's lower edge in the middle of the view: 5800 up, with a view of 1600 and a
      // range of 10000, gives (5800 - 800) / 10000 = 0.5.
      BtnValue = (ContentY(*bar) - view * 0.5f) / range;
    } else {
      // No bar holds the player: the top of the player's page.
      const int32_t c = UserInfoManager::Instance()->m_iClass;
      if (engine::Object* anchor = c >= 1 && c <= kPages ? ObjList[static_cast<size_t>(c - 1)].get() : nullptr)
        BtnValue = std::clamp((ContentY(*anchor) + Height(*anchor) - view * 0.5f) / range, 0.0f, 1.0f);
    }
  }
  CoroutineEx::StartWaitThenCallback(this, kSettleDelay, [self = GetHandle<ClassProgressUI>()] {
    if (auto* s = self.get()) s->onLoad = true;
  });
}

void ClassProgressUI::DragPage() {
  // Scroll changes are ignored until the wait started by FirstPage has ended.
  if (!onLoad) return;
  const float value = ScrollValue();
  const int p = static_cast<int>(value * kPages);
  if (p != PrevIndex) {
    PrevIndex = p;
    // Covers two pages below the current index and one above, as the upper limit is exclusive: p =
    // 10 visits indexes 8 to 11, classes 9 to 12. Existing pages are only put back on their
    // anchors.
    const int from = p > 2 ? p - 2 : 0;
    const int to = std::min(p + 2, kPages);
    for (int index = from; index < to; ++index) {
      if (ClassProgressPage* page = PageList[static_cast<size_t>(index)].get())
        ui::RectOf(page->GetObject()).SetAnchoredPosition({0, 0});
      else
        MakePage(index + 1);
    }
  }
  ShowButton(UpBtn, false);
  ShowButton(DownBtn, false);
  // Above the player's position the button down appears, below it the button up; within the margin
  // neither does.
  if (value > BtnValue + kReturnMargin) ShowButton(DownBtn, true);
  if (value < BtnValue - kReturnMargin) ShowButton(UpBtn, true);
}

void ClassProgressUI::OnClickBtn() { TweenScrollTo(BtnValue, kReturnScrollTime); }

void ClassProgressUI::OnClickLobby() {
  auto self = GetHandle<ClassProgressUI>();
  // The canvas is switched off rather than destroyed, so the next opening reuses it with its
  // pages. The back key takes this path too.
  UIManager::Instance()->UIChangeEffect([self] {
    if (auto* music = engine::World::Current().FindObjectOfType<LobbyBGMSound>()) music->PlayLobbyBGMSound();
    LobbyScreens& screens = LobbyScreens::Instance();
    screens.SetLobbyUI();
    if (auto* s = self.get()) s->SetScrollValue(0);
    if (auto* canvas = screens.ClassProgressUICanvas.get()) {
      canvas->SetEnabled(false);
      canvas->GetObject().SetActive(false);
    }
  });
}

void ClassProgressUI::Refresh() {
  for (const auto& handle : PageList)
    if (auto* page = handle.get()) page->Refresh();
}

engine::Vec3 ClassProgressUI::GetRewardEffectPos(int32_t selectPosIndex) const {
  // Undoes the reward id: 503 is class 5, card 3, found at PageList[4] and list[2]. A page or card
  // that does not exist gives the zero position.
  const int32_t classNum = selectPosIndex / 100;
  const int32_t card = selectPosIndex % 100;
  const ClassProgressPage* page = classNum >= 1 && classNum <= kPages ? PageList[static_cast<size_t>(classNum - 1)].get() : nullptr;
  if (!page || page->classNum == 0 || card < 1 || static_cast<size_t>(card) > page->list.size()) return {};
  const ClassProgressCard* shown = page->list[static_cast<size_t>(card - 1)].get();
  return shown ? shown->GetObject().Position() : engine::Vec3{};
}

// ---- the screen manager's opener

void LobbyScreens::SetClassProgressUI(const std::vector<int32_t>& list) {
  UIManager& manager = *UIManager::Instance();
  // Reuse needs both the canvas and the screen alive; otherwise a new pair is made, and its back
  // key action is registered just that once.
  if (auto* shown = ClassProgressUICanvas.get(); shown && classProgressUI) {
    shown->GetObject().SetActive(true);
    shown->SetEnabled(true);
    classProgressUI->ReceiveCompleteList = list;
  } else {
    auto prefab = PrefabConstData::GetPrefab(ClassProgressUI::kTemplate);
    engine::Object* made = prefab ? ResourceManager::Instance().InstantiatePrefab(prefab) : nullptr;
    auto* canvas = made ? made->GetComponent<ui::Canvas>() : nullptr;
    auto* screen = made ? made->GetComponentInChildren<ClassProgressUI>(true) : nullptr;
    if (!canvas || !screen) {
      engine::log::Error("{} made no canvas with its screen", ClassProgressUI::kTemplate);
      if (made) engine::Destroy(made);
      return;
    }
    made->SetActive(true);
    canvas->SetEnabled(true);
    if (auto* camera = engine::Camera::Main()) canvas->worldCamera = engine::HandleOf(camera);
    ClassProgressUICanvas = engine::HandleOf(canvas);
    classProgressUI = screen->GetHandle<ClassProgressUI>();
    manager.SetBackKeyScreen(UIManager::BackKeyScreen::ClassProgress, made, [] {
      if (auto* s = LobbyScreens::Instance().classProgressUI.get()) s->OnClickLobby();
    });
  }
  // Both paths end here, so a reused screen also gets its marker and scroll target worked out
  // again.
  classProgressUI->SetData(list);
  if (auto* hub = Hub()) SetShown(hub->ModeUI, false);
  if (auto* lobby = LobbyUICanvas()) lobby->GetObject().SetActive(false);
  manager.NowUICanvas = ClassProgressUICanvas;
}

}  // namespace tavoril
