/*
 * Builds one class's stretch of the road from the tables. LoadPage writes the names, collects the
 * upper trophy bound of each bar in ProgessValue and has DisplayCard put a reward card at each
 * milestone. The screen later walks ProgessValue to find the bar the player stands in, so its
 * indexes must stay in step with progressImage. Refresh updates only the cards' marks, not the
 * bars.
 */
#include "lobby/class_progress/class_progress_page.h"

#include <string>

#include "app/assets/prefab_const_data.h"
#include "app/assets/resource_manager.h"
#include "data/tbl.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "lobby/class_progress/class_progress_ui.h"
#include "lobby/lobby_ui_util.h"
#include "ui/tooltip/tooltip.h"
#include "user/user_info_manager.h"

namespace tavoril {

using namespace lobby_ui;
namespace ui = engine::ui;

namespace {

constexpr float kLastClassBarHeight = 200;

void SetFills(const std::vector<engine::Handle<ui::Image>>& bars, float fill) {
  for (const auto& bar : bars) SetFill(bar, fill);
}

void SetName(const engine::Handle<ui::Text>& text, const std::string& key) {
  if (!text) return;
  if (auto row = TBL::STRINGTABLEDATA_TABLE::FindById(key)) text->SetText(row->Description.str());
}

// Null means the template has no such slot; the handle it points to may still be empty, so callers
// that dereference it check both.
template <typename T>
const engine::Handle<T>* At(const std::vector<engine::Handle<T>>& list, size_t i) {
  return i < list.size() ? &list[i] : nullptr;
}

}  // namespace

void ClassProgressPage::LoadPage() {
  if (Load) return;
  Load = true;
  const UserInfoManager& user = *UserInfoManager::Instance();
  const int32_t c = classNum;
  const int32_t t = user.m_iTrophy;
  auto classRow = TBL::CLASSDATA_TABLE::FindById(c);
  if (classRow) {
    SetName(ClassNameBack, classRow->ClassBackString);
    SetName(ClassName_1, classRow->ClassString);
    SetName(ClassName_2, classRow->ClassTextString);
    SetText(ProgessStart, std::to_string(classRow->Trophy));
    SetSprite(ClassIcon, classRow->ImagePath);
  }
  SetFills(progressImage, 0);
  SetFills(progressHighTrophyImage, 0);
  SetFill(SubProgressImage, 0);
  SetFill(SubProgressHighTrophyImage, 0);
  SetText(ClassText, std::to_string(c));

  ProgessValue.clear();
  // Reward ids are class * 100 + position from 1: class 5 with k = 2 reads row 503.
  // GetRewardEffectPos takes the same id apart again.
  for (int k = 0; k < MilestonesOf(c); ++k) {
    auto reward = TBL::TROPHYCOLLECTREWARD_TABLE::FindById(c * 100 + k + 1);
    if (!reward) {
      // A milestone without its row has no card; its bar keeps the bound before it, so it never
      // holds the player and divides nothing.
      ProgessValue.push_back(ProgessValue.empty() ? StartTrophy : ProgessValue.back());
      continue;
    }
    if (const auto* text = At(ProgessTextList, static_cast<size_t>(k))) SetText(*text, std::to_string(reward->Trophy));
    ProgessValue.push_back(reward->Trophy);
    DisplayCard(k, reward->RewardID, reward->RewardAmount, reward->Trophy);
    // Fills the bars the player has left behind in the current class; the partly filled one is
    // left to the screen's PlaceMarker.
    if (c == user.m_iClass && reward->Trophy < t)
      if (const auto* bar = At(progressImage, static_cast<size_t>(k))) SetFill(*bar, 1);
  }

  // The last class has no next class to supply a bound, so two fixed ones follow its two
  // milestones: indexes 2 and 3 hold 8000 and 10000, matching the four bars of the season
  // template. Index 3 is therefore the top bar.
  if (c == kLastClass) {
    for (auto* bars : {&progressImage, &progressHighTrophyImage})
      if (const auto* bar = At(*bars, 3); bar && *bar) {
        auto& rect = ui::RectOf((*bar)->GetObject());
        rect.SetSize({rect.sizeDelta.x, kLastClassBarHeight});
      }
    if (engine::Object* line = Line.get()) {
      auto& rect = ui::RectOf(*line);
      rect.SetSize({rect.sizeDelta.x, rect.sizeDelta.y - kLastClassBarHeight});
    }
    if (const auto* text = At(ProgessTextList, 2)) SetText(*text, std::to_string(kLastClassStep));
    ProgessValue.push_back(kLastClassStep);
    ProgessValue.push_back(kLastClassTop);
    if (user.m_iClass == kLastClass && t >= kLastClassStep)
      if (const auto* bar = At(progressImage, 2)) SetFill(*bar, 1);
    return;
  }
  auto next = TBL::CLASSDATA_TABLE::FindById(c + 1);
  // The bar above the last milestone ends where the next class starts. Without that row it repeats
  // the previous bound and has no width.
  ProgessValue.push_back(next ? next->Trophy : ProgessValue.empty() ? StartTrophy : ProgessValue.back());
  // Lower classes show full, the player's own gets its lead-in below the first bar, and higher
  // ones keep the zero fills set above.
  if (c < user.m_iClass) {
    FullProgress();
  } else if (c == user.m_iClass) {
    SetFill(SubProgressImage, 1);
    SetFill(SubProgressHighTrophyImage, 1);
  }
}

void ClassProgressPage::DisplayCard(int index, int32_t ItemID, int32_t amount, int32_t trophy) {
  const auto* anchor = At(Objlist, static_cast<size_t>(index));
  auto prefab = PrefabConstData::GetPrefab(ClassProgressCard::kTemplate);
  engine::Object* made =
      anchor && *anchor && prefab ? ResourceManager::Instance().InstantiatePrefab(prefab, anchor->get()) : nullptr;
  auto* card = made ? made->GetComponent<ClassProgressCard>() : nullptr;
  if (!card) {
    engine::log::Error("class {}: no card {} from {}", classNum, index, ClassProgressCard::kTemplate);
    if (made) engine::Destroy(made);
    return;
  }
  made->GetTransform().localScale = engine::Vec3::One();
  ui::RectOf(*made).SetAnchoredPosition({0, 0});
  // The slot follows the milestone, not the order of creation: if k = 1 has no row, the card for k
  // = 2 still lands in list[2] and slot 1 stays empty. Lookups by reward id rely on this.
  if (list.size() <= static_cast<size_t>(index)) list.resize(static_cast<size_t>(index) + 1);
  list[static_cast<size_t>(index)] = card->GetHandle<ClassProgressCard>();
  card->SetCard(classNum * 100 + index + 1, ItemID, amount, trophy);
  // Needs clasProgress, which MakePage sets before LoadPage; without it the card's marks all stay
  // hidden.
  if (auto* screen = clasProgress.get()) card->SetState(screen->ReceiveCompleteList, UserInfoManager::Instance()->m_iTrophy);
}

void ClassProgressPage::Refresh() {
  const ClassProgressUI* screen = clasProgress.get();
  if (!screen) return;
  for (const auto& handle : list)
    if (auto* card = handle.get()) card->SetState(screen->ReceiveCompleteList, UserInfoManager::Instance()->m_iTrophy);
}

void ClassProgressPage::FullProgress() {
  SetFills(progressImage, 1);
  SetFills(progressHighTrophyImage, 1);
  SetFill(SubProgressImage, 1);
  SetFill(SubProgressHighTrophyImage, 1);
}

}  // namespace tavoril
