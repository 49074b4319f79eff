#pragma once
// A battle screen laid out for the finger: the recording screen's ten hand slots in the drag
// manager's hand grid along the bottom, its forty board slots as a 5 x 8 board above (cell 0 at
// the bottom left, the first twenty the player's), a trash can at the right, each slot with a
// card face; the battle manager past its draw animation. Pointers go through the routed input.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/tavoril_app.h"
#include "battle/flow/battle_manager.h"
#include "battle/flow/cards/card.h"
#include "battle/flow/cards/card_drag_manager.h"
#include "battle/flow/cards/card_phase_hooks.h"
#include "battle/flow/game_manager.h"
#include "battle/flow/cards/slot.h"
#include "battle/flow/cards/trash_can.h"
#include "data/tbl.h"
#include "engine/ui/builders.h"
#include "engine/ui/event_system.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/layout_rebuilder.h"
#include "testing/recording_battle_ui.h"
#include "tests/net/net_fixture.h"

namespace tavoril {

struct CardDragScene {
  static constexpr float kStep = 0.02f;
  static constexpr engine::Vec2 kTrash{1000, 700};

  NetClient client;
  RecordingBattleUI* ui = nullptr;
  BattleManager* bm = nullptr;
  CardDragManager* drag = nullptr;

  CardDragScene() {
    engine::ui::Screen::SetSize(1080, 1920);
    client.world.SetFixedDeltaTime(kStep);
    TBL::BATTLEMAPCOMMONDATA_TABLE::LoadFromJson(R"([
      {"ID": 1, "RowCount": 8, "ColumnCount": 5, "CellWidth": 2, "CellHeight": 2}])");
    TBL::GAMECONSTANTDATA_TABLE::LoadFromJson(R"([{"ID": 1, "Name": "MAX_CARD_GRADE", "IntValue": 5}])");
    TavorilApp::Instance().InitializeGameConstantData();
    TBL::STRINGTABLEDATA_TABLE::LoadFromJson(R"([
      {"ID": "Ingame_Error0002", "Description": "더 놓을 자리가 없습니다"},
      {"ID": "Ingame_Error0003", "Description": "캐릭터 위에 놓으세요"},
      {"ID": "Ingame_Error0005", "Description": "적용할 수 없는 카드입니다"}])");
    TBL::CARDDATA_TABLE::LoadFromJson(R"([
      {"CardID": 7, "CardType": 0}, {"CardID": 8, "CardType": 0},
      {"CardID": 30, "CardType": 1, "SupportType": 2}, {"CardID": 31, "CardType": 1, "SupportType": 1},
      {"CardID": 40, "CardType": 3}, {"CardID": 50, "CardType": 4}])");
    client.network->SetBattleZoneType(NetworkTavoril::BattleZoneType_PVP_Matching);
    client.network->SetBattleMapID(1);

    auto* game = GameManager::Instance();
    ui = engine::Object::Create("BattleUI")->AddComponent<RecordingBattleUI>();
    game->UICanvas = ui->UICanvas;
    bm = BattleManager::Instance();
    bm->battleUI = ui->GetHandle<BattleUI>();
    bm->MaxArrangement = 5;  // room on the board, unless a case takes it away
    engine::Object* safeArea = ui->UICanvaseSafeArea.get();
    drag = BuildCardDragManager(safeArea)->GetComponent<CardDragManager>();
    LayOut(safeArea);
    client.world.Step(kStep);  // the set-up
    bm->m_bDrawCardEffectComplete = true;
  }
  ~CardDragScene() {
    CardPhaseHooks::CheckArrangement = nullptr;
    CardPhaseHooks::AddBattleUserSoulPoint = nullptr;
    CardPhaseHooks::PlayCameraShake = nullptr;
    for (auto clear : {&TBL::BATTLEMAPCOMMONDATA_TABLE::Clear, &TBL::GAMECONSTANTDATA_TABLE::Clear,
                       &TBL::STRINGTABLEDATA_TABLE::Clear, &TBL::CARDDATA_TABLE::Clear})
      clear();
    TavorilApp::Instance().InitializeGameConstantData();
  }

  Slot& HandSlot(int i) { return *ui->UISlotList[i]; }
  Slot& BoardSlot(int cell) { return *ui->UIWorldSlotList[cell]; }

  // A card into a slot, drawn as the answers draw it; an empty hand slot is parked.
  void Put(Slot& slot, int32_t id, int32_t grade, TBL::E_CARDTYPE type = TBL::E_CARDTYPE::Character) {
    slot.SetCardInfo(id, grade, 1, type);
    slot.RefreshCard(false);
    drag->UpdateCard();
  }

  // The screen point at the centre of a slot (or any node), after this frame's layout.
  engine::Vec2 At(const engine::Object& o) {
    if (auto* grid = drag->gridRectTransform.get()) engine::ui::LayoutRebuilder::ForceRebuild(*grid);
    const engine::Vec3 p = o.Position();
    return {p.x, p.y};
  }
  engine::Vec2 At(const Slot& s) { return At(s.GetObject()); }

  // Press at `from`, move in steps through `via`, release at the last point.
  void DragAlong(engine::Vec2 from, std::vector<engine::Vec2> via) {
    engine::ui::EventSystem::QueuePointerMove(from);
    client.world.Step(kStep);
    engine::ui::EventSystem::QueuePointerDown(from);
    client.world.Step(kStep);
    for (size_t i = 0; i + 1 < via.size(); ++i) {
      engine::ui::EventSystem::QueuePointerMove(via[i]);
      client.world.Step(kStep);
    }
    engine::ui::EventSystem::QueuePointerUp(via.back());
    client.world.Step(kStep);
  }
  void Drag(engine::Vec2 from, engine::Vec2 to) {
    const engine::Vec2 start{from.x + 15, from.y + 15};
    const engine::Vec2 half{(from.x + to.x) / 2, (from.y + to.y) / 2};
    DragAlong(from, {start, half, to, to});
  }

 private:
  void LayOut(engine::Object* safeArea) {
    namespace eui = engine::ui;
    // Hand grid along the bottom, parking far to the left, placeholder and count, trash can.
    engine::Object* gridObject = eui::MakePanel(safeArea, "HandGrid");
    auto& gridRect = eui::RectOf(*gridObject);
    gridRect.sizeDelta = {1000, 280};
    gridRect.SetAnchoredPosition({0, -800});
    auto* grid = gridObject->AddComponent<eui::GridLayoutGroup>();
    grid->cellSize = {99, 270};
    engine::Object* parking = eui::MakePanel(safeArea, "Waiting");
    eui::RectOf(*parking).SetAnchoredPosition({-5000, 0});
    auto& placeholder = eui::MakeImage(parking, "NullCard");
    placeholder.raycastTarget = false;
    auto& count = eui::MakeText(safeArea, "CardCountText");
    auto* trashObject = &eui::MakeImage(safeArea, "TrashCan").GetObject();
    eui::RectOf(*trashObject).sizeDelta = {150, 150};
    eui::RectOf(*trashObject).SetAnchoredPosition({kTrash.x - 540, kTrash.y - 960});
    auto* trash = trashObject->AddComponent<TrashCan>();
    drag->gridLayoutGroup = grid->GetHandle<eui::GridLayoutGroup>();
    drag->gridRectTransform = gridRect.GetHandle<eui::RectTransform>();
    drag->waitingTransform = parking->GetHandle();
    drag->nullCard = placeholder.GetHandle<eui::Image>();
    drag->CardCountText = count.GetHandle<eui::Text>();
    drag->TrashCan = trash->GetHandle<TrashCan>();
    for (auto& handle : ui->UISlotList) {
      Slot& slot = *handle;
      slot.GetObject().AddComponent<eui::Image>();
      slot.card = BuildCardFace(&slot.GetObject())->GetComponent<Card>()->GetHandle<Card>();
      slot.SetSlotWaiting();
    }
    for (auto& handle : ui->UIWorldSlotList) {
      Slot& slot = *handle;
      auto& rect = eui::RectOf(slot.GetObject());
      rect.sizeDelta = {140, 90};
      const int column = slot.SlotIndex % 5, row = slot.SlotIndex / 5;
      rect.SetAnchoredPosition({(column - 2) * 150.0f, -350.0f + row * 100.0f});
      slot.GetObject().AddComponent<eui::Image>();
      slot.card = BuildCardFace(&slot.GetObject())->GetComponent<Card>()->GetHandle<Card>();
      slot.RefreshCard(false);
    }
    drag->OnCardPosReset();
  }
};

}  // namespace tavoril
