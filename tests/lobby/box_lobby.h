#pragma once
// A signed-in lobby whose loopback server answers the box requests from a queue the test fills,
// and takes box messages to push; the server's clock stands at kNow.
#include <chrono>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "app/sound/sound_manager.h"
#include "app/tavoril_app.h"
#include "engine/anim/animator.h"
#include "lobby/lobby_character.h"
#include "lobby/lobby_screens.h"
#include "engine/scene/templates.h"
#include "engine/ui/event_system.h"
#include "lobby/box/lobby_card_pack_slot.h"
#include "lobby/lobby_panel_holder.h"
#include "net/session_manager.h"
#include "protocol/message_builder.h"
#include "testing/lobby_fixture.h"

namespace tavoril::box_test {

namespace NT = NetworkTavoril;
using Builder = flatbuffers::FlatBufferBuilder;

inline constexpr int64_t kNow = 1'700'000'000;
inline constexpr int32_t kBox = 60000;

inline std::string SlotPath(int slot) {
  return "LobbyUI/PanelHolder/MatchingEffectPanel_Bottom2/CardPackSlots/CardPackSlot" + std::to_string(slot) +
         "/SlotBtn";
}
inline std::string PopupPath(std::string_view child) { return "LobbyUI/CardPackPopup/Window/" + std::string(child); }

struct Box {
  uint8_t slot = 0;
  int32_t id = kBox;
  int8_t cls = 1;
  int64_t open = 0;
  int64_t wait = 0;
  int64_t reserve = 0;
};

inline flatbuffers::Offset<NT::st_cardpack_info> BoxOf(Builder& b, const Box& box) {
  return NT::Createst_cardpack_info(b, box.slot, box.id, box.cls, box.open, box.wait, box.reserve);
}

inline std::vector<uint8_t> UpdateFrame(const std::vector<Box>& boxes) {
  return loopback::FrameOf(BuildMessage<NT::S2C_User_CardPack_Update>([&](Builder& b) {
    std::vector<flatbuffers::Offset<NT::st_cardpack_info>> list;
    for (const Box& box : boxes) list.push_back(BoxOf(b, box));
    return NT::CreateS2C_User_CardPack_Update(b, b.CreateVector(list));
  }));
}

struct Contents {
  std::vector<std::pair<int32_t, int32_t>> items;  // item id, count
  std::vector<std::pair<int32_t, int32_t>> cards;  // card id, count
};

inline std::vector<uint8_t> OpenFrame(int32_t result, const Box& box, const Contents& contents = {}) {
  return loopback::FrameOf(BuildMessage<NT::S2C_User_CardPack_Open>([&](Builder& b) {
    std::vector<flatbuffers::Offset<NT::ItemInfo>> items;
    for (auto [id, count] : contents.items) items.push_back(NT::CreateItemInfo(b, id, count));
    std::vector<flatbuffers::Offset<NT::st_card_info>> cards;
    for (auto [id, count] : contents.cards) cards.push_back(NT::Createst_card_info(b, id, 1, count));
    auto record = BoxOf(b, box);
    return NT::CreateS2C_User_CardPack_Open(b, result, record, b.CreateVector(items), b.CreateVector(cards),
                                            b.CreateVector(std::vector<flatbuffers::Offset<NT::ItemInfo>>{}));
  }));
}

inline loopback::LoadBox Loaded(const Box& box) {
  return {box.slot, box.id, box.cls, box.open, box.wait, box.reserve};
}

class BoxLobby {
 private:
  // Before the fixture: its server thread answers from them until the fixture stops it.
  std::mutex mutex_;
  std::map<uint16_t, std::deque<std::vector<uint8_t>>> replies_;

 public:
  LobbyFixture f;

  BoxLobby() {
    // The avatar's model of the box.
    engine::Templates::Register("CardPack_Lobby_1",
                                [](engine::Object* p) { return engine::Object::Create("CardPack_Lobby_1", p); });
    // Clips without their audio assets, named after their paths.
    SoundManager::Instance()->ClipLoader = [](const std::string& path) {
      return std::make_shared<engine::anim::AudioClip>(engine::anim::AudioClip{path, 0});
    };
    SoundManager::Instance()->InitSoundManager();
    TavorilApp::Instance().InitializeGameConstantData();
  }
  ~BoxLobby() {
    SoundManager::Reset();
    TavorilApp::Instance().DicGameConstantDataInfo.clear();
  }

  // Each request of `id` takes the next reply queued for it.
  void Answer(uint16_t id, std::vector<uint8_t> reply) {
    std::lock_guard lock(mutex_);
    replies_[id].push_back(std::move(reply));
  }
  void Push(std::vector<uint8_t> frame) { f.server.Push(std::move(frame)); }

  bool Enter(loopback::UserLoadDescription load) {
    f.server.SetStepTimeout(std::chrono::seconds(120));
    f.Script(load).ServeUntil([this](const loopback::ReceivedFrame& frame, bool&) {
      std::lock_guard lock(mutex_);
      std::vector<std::vector<uint8_t>> out;
      auto& queue = replies_[frame.id];
      if (!queue.empty()) {
        out.push_back(std::move(queue.front()));
        queue.pop_front();
      }
      return out;
    });
    // The countdowns run on the server's clock, synced once: the server's clock moves in whole
    // seconds, so a later sync could set the client's back by a fraction of one.
    f.server.AnswerTimeSyncs(1);
    if (!f.SignIn() || !f.RunUntilLobby()) return false;
    if (!f.Pump([] { return SessionManager::Instance()->AccessedTime.time_since_epoch().count() > 0; })) return false;
    // The lobby's scene load has bound the slots to the boxes (the hub's SetHolder).
    GiveTheAvatarAnAnimator();
    f.world.Step();
    return true;
  }

  // The avatar's model is an asset; a stand-in records its triggers.
  void GiveTheAvatarAnAnimator() {
    auto* character = LobbyScreens::Instance().lobbyCharacter.get();
    if (!character || character->animator) return;
    using T = engine::anim::AnimatorParameterType;
    static const auto controller = std::make_shared<const engine::anim::AnimatorController>(
        engine::anim::AnimatorController{{{"OnCardPack", T::Bool},
                                          {"Bag_Get", T::Trigger},
                                          {"Bag_Get02", T::Trigger},
                                          {"Bag_Stand", T::Trigger},
                                          {"Bag_Release", T::Trigger}},
                                         {engine::anim::AnimatorState("Idle", 1).Looping()},
                                         {}});
    auto* animator = character->GetObject().AddComponent<engine::anim::Animator>();
    animator->SetController(controller);
    character->animator = engine::HandleOf(animator);
  }

  LobbyCardPackSlot& Slot(int i) { return *f.Hub()->LobbyCardPackSlotList[static_cast<size_t>(i)]; }
  static bool Shown(const engine::Object* o) { return o && o->ActiveInHierarchy(); }
  template <typename T>
  static bool Shown(const engine::Handle<T>& h) {
    if constexpr (std::is_same_v<T, engine::Object>)
      return Shown(h.get());
    else
      return h && h->GetObject().ActiveInHierarchy();
  }

  // A press of the primary pointer over the opening screen's background.
  void Tap() {
    engine::ui::EventSystem::QueueTap({40, 40});
    f.world.Step();
  }

  // One-shots of a sound's clip on the interface channel, with their times.
  std::vector<double> Played(std::string_view clip) const {
    std::vector<double> times;
    for (const auto& r : SoundManager::Instance()->UIAudioSource->HistoryOf(engine::anim::AudioSource::Record::Kind::OneShot))
      if (r.clip == clip) times.push_back(r.time);
    return times;
  }
};

}  // namespace tavoril::box_test
