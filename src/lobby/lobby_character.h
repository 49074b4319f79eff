#pragma once
// The animated avatar on the hub's main page: it carries the box being unpacked, searches while a
// match is sought, makes a face when touched and passes drags on to the hub.
#include <cstdint>
#include <map>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/ui/pointer.h"

namespace tavoril {

class LobbyPanelHolder;

class LobbyCharacter final : public engine::Component,
                             public engine::ui::IBeginDragHandler,
                             public engine::ui::IDragHandler,
                             public engine::ui::IEndDragHandler,
                             public engine::ui::IPointerClickHandler {
 public:
  int32_t FaceTouchSoundID = 0;
  engine::Handle<engine::anim::Animator> animator;
  bool isDrag = false;
  engine::Handle<engine::Object> CardPackBoxDummy;
  engine::Handle<engine::Object> CardPackObj;
  bool activeGetBag = false;
  int32_t slotIndex = -1;

  void StartCardPack(int32_t slot);
  void SetCardPack(int32_t slot, bool changeCardPack);
  void ReleaseCardPack();
  void SetMatchingAnimation(bool IsStartMatching);
  void OnClickFace();

  void OnBeginDrag(engine::ui::PointerEventData& data) override;
  void OnDrag(engine::ui::PointerEventData& data) override;
  void OnEndDrag(engine::ui::PointerEventData& data) override;
  void OnPointerClick(engine::ui::PointerEventData&) override { OnClickFace(); }

 protected:
  void Start() override;
  void OnEnable() override;

 private:
  // Picks the model of the slot's box, made once per model path; false leaves the last one.
  bool ChooseModel(int32_t slot);
  void Carry(int32_t slot, const char* trigger);
  void Trigger(const char* name);
  bool Carrying() const;
  LobbyPanelHolder* Hub() const;

  std::map<std::string, engine::Handle<engine::Object>> models_;
};

}  // namespace tavoril
