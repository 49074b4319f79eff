#pragma once
// One class's page of the trophy road: its milestones as progress bars with a reward card at
// each, filled from the player's trophies. Classes 1 to 12 have five milestones, 13 to 21 three
// and class 22 two, followed by its fixed steps at 8000 and 10000 trophies.
#include <cstdint>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "lobby/class_progress/class_progress_card.h"

namespace tavoril {

class ClassProgressUI;

class ClassProgressPage final : public engine::Component {
 public:
  static constexpr const char* kTemplate = "ClassProgressPage";
  static constexpr const char* kSeasonTemplate = "ClassProgressSeasonPage";
  static constexpr int32_t kLastClass = 22;
  // The last class's steps past its milestones; past the first its top bar shows full.
  static constexpr int32_t kLastClassStep = 8000;
  static constexpr int32_t kLastClassTop = 10000;

  // The page template and the number of milestones of a class.
  static const char* TemplateOf(int32_t classNum) { return classNum <= 12 ? kTemplate : kSeasonTemplate; }
  static int MilestonesOf(int32_t classNum) { return classNum <= 12 ? 5 : classNum < kLastClass ? 3 : 2; }

  int32_t classNum = 0;
  int32_t StartTrophy = 0;
  bool Load = false;
  engine::Handle<ClassProgressUI> clasProgress;

  std::vector<engine::Handle<ClassProgressCard>> list;
  std::vector<engine::Handle<engine::Object>> Objlist;
  std::vector<engine::Handle<engine::ui::Image>> progressImage;
  std::vector<engine::Handle<engine::ui::Image>> progressHighTrophyImage;
  engine::Handle<engine::ui::Image> SubProgressImage;
  engine::Handle<engine::ui::Image> SubProgressHighTrophyImage;
  std::vector<engine::Handle<engine::ui::Text>> ProgessTextList;
  engine::Handle<engine::ui::Text> ProgessStart;
  engine::Handle<engine::ui::Text> ClassText;
  engine::Handle<engine::ui::Image> ClassIcon;
  engine::Handle<engine::ui::Text> ClassNameBack;
  engine::Handle<engine::ui::Text> ClassName_1;
  engine::Handle<engine::ui::Text> ClassName_2;
  engine::Handle<engine::Object> Line;
  std::vector<int32_t> ProgessValue;

  void SetPage(int32_t ClassNum, int32_t startTrophy) {
    classNum = ClassNum;
    StartTrophy = startTrophy;
  }
  // Fills the page once; later calls do nothing.
  void LoadPage();
  void DisplayCard(int index, int32_t ItemID, int32_t amount, int32_t trophy);
  void Refresh();
  void FullProgress();
};

}  // namespace tavoril
