#pragma once
// The deck page of a signed-in lobby: a loopback server that answers each request of a scripted id
// with its queued replies, the hub moved to page 1, and the paths of the page's controls.
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "app/tavoril_app.h"
#include "engine/core/world.h"
#include "lobby/deck/lobby_card.h"
#include "lobby/deck/lobby_deck_info.h"
#include "lobby/lobby_panel_holder.h"
#include "testing/lobby_fixture.h"

namespace tavoril {

struct DeckPage {
  static inline const std::string kPage =
      std::string(LobbyFixture::kHub) + "/Pages/Viewport/Content/Page1/DeckInfo";
  static inline const std::string kCards = kPage + "/CardPage";
  static inline const std::string kUse = kPage + "/SelectObj/UseCardBtn";
  static inline const std::string kInfo = kPage + "/SelectObj/InfoBtn";

  static std::string Owned(int32_t id) {
    return kCards + "/CardScroll/Viewport/Content/HaveCardList/LobbyCard" + std::to_string(id) + "/CardBtn";
  }
  static std::string NotOwned(int32_t id) {
    return kCards + "/CardScroll/Viewport/Content/NoneCardList/LobbyCard" + std::to_string(id) + "/CardBtn";
  }
  static std::string DeckSlot(int slot) { return kCards + "/Deck/Slot" + std::to_string(slot) + "/LobbyCard/CardBtn"; }
  static std::string Toggle(int deck) { return kCards + "/DeckToggles/Deck" + std::to_string(deck); }

 private:
  // Before the fixture: its server thread answers from them until the fixture stops it.
  std::mutex mutex_;
  std::map<uint16_t, std::deque<std::vector<uint8_t>>> replies_;

 public:
  LobbyFixture f;

  // Queues a reply to the next request of `id`; before or after the sign-in.
  template <typename Request>
  void Answer(std::vector<uint8_t> frame) {
    std::lock_guard lock(mutex_);
    replies_[MessageId<Request>()].push_back(std::move(frame));
  }

  bool Open(const loopback::UserLoadDescription& load) {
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
    TavorilApp::Instance().InitializeGameConstantData();  // the top level, "MaxLevel"
    if (!f.SignIn() || !f.RunUntilLobby()) return false;
    if (!f.Click(std::string(LobbyFixture::kHub) + "/MatchingEffectPanel_Bottom1/Menu/Tab1")) return false;
    f.world.Advance(1);
    return Page() != nullptr;
  }

  LobbyDeckInfo* Page() const { return LobbyDeckInfo::Current(); }
  LobbyCard* Cell(int32_t id) const { return Page()->LobbyCardDic.at(id).get(); }
  LobbyCard* DeckCell(size_t slot) const { return Page()->DeckCardList.at(slot).get(); }

  // Clicks, then lets a reply to it arrive and be handled.
  bool ClickAndWait(const std::string& path, uint16_t reply, size_t times = 1) {
    return f.Click(path) && f.WaitHandled(reply, times);
  }
};

}  // namespace tavoril
