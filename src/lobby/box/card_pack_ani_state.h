#pragma once
// What one state of the opening screen's box or card animator does: on entering it (refresh the
// reveal panel, count, show the remaining-items counter) and on the first tap while in it (first
// open, next item, skip to the animation's end). It sits on the animator's object, one per
// state, and answers one tap per entry of its state.
#include <cstdint>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"

namespace tavoril {

class CardPack;

class CardPackAniState final : public engine::Component {
 public:
  std::string stateName;
  bool cardRefresh = false;
  bool counting = false;
  bool OnCountingUI = false;
  bool FirstOpen = false;
  bool NextItem = false;
  bool NextAni = false;
  // Set on every entry of the state, cleared by the tap it answers.
  bool reset = false;

  engine::Handle<engine::anim::Animator> animator;

 protected:
  void Awake() override;
  void Update() override;

 private:
  static CardPack* Controller();
  void OnStateEnter(CardPack& pack);
  void OnTap(CardPack& pack);

  uint64_t seenEntries_ = 0;
};

}  // namespace tavoril
