#pragma once
// The battle canvas is built in parts. The frame's builder, the template "UI/BattleUI", makes the
// canvas with the screen on it and, under "Panel/SafeArea": the round caption "Top/Round" (with
// "bg"), the hand slots' panel "Bottom/CardSlotPanel", the board with its marker grids, the menu
// backdrop and the emoticon menu, the portraits, the card-draw anchors, "HUD_root",
// "HUD_Test_root", the drag manager with the hand grid and the trash can, the effect root
// "BattleEtcEffect" and the touch block; the avatar cameras sit on the canvas root. It then hands
// the canvas root to the builders of the timer, gauges and buttons (the other player's window
// "Top/EnemyInfo", the soul bubble, the lamp groups, the avatar menu, the button row), of the
// banners and of the emoticons, each of which adds its objects under it, finding the shared panels
// the frame made, and wires them to the screen. The set-up finds the buttons at
// "Panel/SafeArea/Panel/ButtonGrid/{FPS,Shadow,Camera,Auto,Giveup}".
#include "engine/core/object.h"

namespace tavoril {

class BattleUI;

engine::Object* BuildBattleUI(engine::Object* parent);
void BuildBattleTimerGaugesAndButtons(engine::Object* canvasRoot, BattleUI& ui);
void BuildBattleBanners(engine::Object* canvasRoot, BattleUI& ui);
void BuildBattleEmoticons(engine::Object* canvasRoot, BattleUI& ui);

}  // namespace tavoril
