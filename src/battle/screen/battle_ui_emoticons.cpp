// Emoticons: each side shows the one the server echoed above its bubble, until it has finished.
#include "app/assets/prefab_const_data.h"
#include "app/assets/resource_manager.h"
#include "battle/screen/battle_ui.h"
#include "battle/screen/emoticon_ani.h"
#include "data/tbl.h"
#include "engine/core/world.h"

namespace tavoril {

namespace {

// Plays one emoticon per side and clears it away when its animation ends. PlayEmoticon creates the
// instance, keeps its object and animation handles for that side and shows the bubble behind it.
// ProcessEmoticonPlay has to be called repeatedly, since it is what notices a finished animation,
// hides the bubble and empties both handles.
void ShowBubble(const engine::Handle<engine::ui::Image>& bubble, bool shown) {
  if (auto* b = bubble.get()) b->GetObject().SetActive(shown);
}

bool Playing(const engine::Handle<engine::Object>& object, const engine::Handle<EmoticonAni>& ani) {
  return object && ani && !ani->IsFinishPlay();
}

// Both handles are emptied together with the bubble, so the next poll finds nothing to do and
// IsExistMyEmoticonPlayObject turns false.
void RemoveFinished(engine::Handle<engine::Object>& object, engine::Handle<EmoticonAni>& ani,
                    const engine::Handle<engine::ui::Image>& bubble) {
  if (!object || !ani || !ani->IsFinishPlay()) return;
  ShowBubble(bubble, false);
  engine::Destroy(object.get());
  object = {};
  ani = {};
}

}  // namespace

bool BattleUI::IsMyEmoticonPlay() const { return Playing(MyEmoticonPlayObject, MyEmoticonPlayAni); }
bool BattleUI::IsUserEmoticonPlay() const { return Playing(UserEmoticonPlayObject, UserEmoticonPlayAni); }
bool BattleUI::IsExistMyEmoticonPlayObject() const { return MyEmoticonPlayObject || MyEmoticonPlayAni; }

void BattleUI::PlayEmoticon(int32_t emoticonId, bool isMine) {
  // UseEmoticon switches the feature off for both sides, whoever sent the emoticon.
  if (emoticonId <= 0 || !UseEmoticon) return;
  auto row = TBL::EMOTICONDATA_TABLE::FindById(emoticonId);
  auto prefab = row ? PrefabConstData::GetPrefab(std::string(row->PrefabPath)) : nullptr;
  if (!prefab) return;
  engine::Object* position = (isMine ? MyEmoticonPositionObject : UserEmoticonPositionObject).get();
  if (!position) return;
  engine::Object* made = ResourceManager::Instance().InstantiatePrefab(prefab, position);
  if (!made) return;
  // References to the screen's own fields, so the assignments below update the chosen side
  // directly.
  auto& object = isMine ? MyEmoticonPlayObject : UserEmoticonPlayObject;
  auto& ani = isMine ? MyEmoticonPlayAni : UserEmoticonPlayAni;
  // A second one for a side replaces the first, which would otherwise stay on screen.
  if (auto* earlier = object.get(); earlier && earlier != made) engine::Destroy(earlier);
  auto& transform = made->GetTransform();
  transform.localPosition = {};
  transform.localScale = engine::Vec3::One();
  transform.localRotation = engine::Quat::Identity();
  object = made->GetHandle();
  auto* component = made->GetComponent<EmoticonAni>();
  // Set even when there is no component, as the handle would otherwise still belong to the
  // emoticon just replaced.
  ani = component ? component->GetHandle<EmoticonAni>() : engine::Handle<EmoticonAni>{};
  if (!component) return;
  ShowBubble(isMine ? MyEmoticonBG : UserEmoticonBG, true);
  component->SetInGamePlay();
}

// Both sides are handled independently; one may finish while the other plays on.
void BattleUI::ProcessEmoticonPlay() {
  RemoveFinished(MyEmoticonPlayObject, MyEmoticonPlayAni, MyEmoticonBG);
  RemoveFinished(UserEmoticonPlayObject, UserEmoticonPlayAni, UserEmoticonBG);
}

}  // namespace tavoril
