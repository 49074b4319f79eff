#pragma once
// The battle canvas is built in parts: the frame's builder makes the canvas, the hand and the board
// slots, then hands the canvas root to the builders of the timer, gauges and buttons and of the
// banners, each of which adds its objects under it and wires them to the screen.
#include "engine/core/object.h"

namespace tavoril {

class BattleUI;

void BuildBattleTimerGaugesAndButtons(engine::Object* canvasRoot, BattleUI& ui);
void BuildBattleBanners(engine::Object* canvasRoot, BattleUI& ui);
void BuildBattleEmoticons(engine::Object* canvasRoot, BattleUI& ui);

}  // namespace tavoril
