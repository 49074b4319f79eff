#pragma once
// The receive dispatch. A receive thread hands each frame to DoAction, which verifies the payload
// against its id's table and queues it when the id has a handler; the network manager drains the
// queue on the main thread at each frame and runs the handlers.
//
// The receive side reads only the per-id "has a handler" flags (atomics); the handlers themselves
// are looked up on the main thread when an entry is drained, so replacing one never races a
// receive thread.
#include <concurrentqueue/concurrentqueue.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <vector>

#include "app/singleton.h"
#include "net/net_utils.h"
#include "protocol/received_message.h"

namespace tavoril {

// A receive handler: reads one verified message.
using FunctionPtr = std::function<void(const ReceivedMessage&)>;

class PacketTable;

// One frame on its way from a receive thread to the main thread.
struct ReceiveQueueData {
  int32_t _packetID = 0;
  std::optional<ReceivedMessage> _dataBuffer;
  const PacketTable* _table = nullptr;
  uint64_t _arrival = 0;  // its place among every entry admitted, counted from 1
};
using ReceiveQueueType = moodycamel::ConcurrentQueue<ReceiveQueueData>;

// The process-wide receive queue; it outlives every manager.
ReceiveQueueType& ReceiveQueue();
// Frames admitted during one pass of a receive thread, queued together.
class ReceiveBatch {
 public:
  explicit ReceiveBatch(moodycamel::ProducerToken* token) : token_(token) {}
  ~ReceiveBatch() { Flush(); }
  ReceiveBatch(const ReceiveBatch&) = delete;
  ReceiveBatch& operator=(const ReceiveBatch&) = delete;
  // The slot the next frame is admitted into; Keep queues it with the batch.
  ReceiveQueueData& Next() { return entries_[count_]; }
  void Keep() {
    if (++count_ == entries_.size()) Flush();
  }
  void Flush();

 private:
  moodycamel::ProducerToken* token_;
  std::array<ReceiveQueueData, 64> entries_;
  std::size_t count_ = 0;
};

// Runs every queued entry's handler, including entries queued meanwhile. A handler that throws
// is logged and the drain goes on. Returns the entries run. Given `arrivedBy` (a reading of
// ReceiveArrivals), entries admitted after that reading are held, in order, for a later drain.
std::size_t DrainReceiveQueue(uint64_t arrivedBy = UINT64_MAX);
// How many entries have been admitted so far, by every receiving thread.
uint64_t ReceiveArrivals();
// Drops every queued and held entry without running it.
void DiscardReceiveQueue();

class PacketTable {
 public:
  PacketTable() = default;
  virtual ~PacketTable() = default;
  PacketTable(const PacketTable&) = delete;
  PacketTable& operator=(const PacketTable&) = delete;

  virtual void InitHandler() { active_.store(true, std::memory_order_release); }

  // Main thread.
  void AddAction(uint8_t main, uint8_t sub, FunctionPtr handler);
  // The entry of `shID` runs `funcionPtr` and then `funcionPtrSub` (when set).
  void SetAddPacketFunc(int16_t shID, FunctionPtr funcionPtr, FunctionPtr funcionPtrSub = {});
  void RemoveAllAction();
  int32_t GetPacketMainCMD(int16_t id) const;
  int32_t GetPacketSubCMD(int16_t id) const;
  const FunctionPtr* FindAction(PacketId id) const;
  std::size_t ActionCount() const;

  // Any thread: false when the id has no handler or the payload fails verification (logged);
  // otherwise the frame is queued. A receive thread passes its own producer token.
  bool DoAction(PacketId id, std::span<const uint8_t> payload, moodycamel::ProducerToken* token = nullptr) const;
  // The same check without queueing: true, with the verified message opened in `slot`, when the
  // frame is to be queued. Inline: every received frame passes here.
  bool Admit(std::optional<ReceivedMessage>& slot, PacketId id, std::span<const uint8_t> payload) const {
    if (!active_.load(std::memory_order_acquire) || !handled_[id].load(std::memory_order_acquire)) return false;
    if (ReceivedMessage::OpenIn(slot, id, payload)) [[likely]] return true;
    LogUnverified(id, payload.size());
    return false;
  }

  std::map<int16_t, PacketInfo> PacketInfoMap;

 private:
  void SetAction(PacketId id, FunctionPtr handler);
  static void LogUnverified(PacketId id, std::size_t size);

  // Main thread: the handler of an id is ActionMap[slot_[id]]; slot 0 is none.
  std::vector<FunctionPtr> ActionMap = std::vector<FunctionPtr>(1);
  std::array<uint16_t, 0x10000> slot_{};
  // Receive threads: which ids have a handler.
  std::array<std::atomic<bool>, 0x10000> handled_{};
  std::atomic<bool> active_{false};
};

class PacketHandler : public PacketTable, public Singleton<PacketHandler> {
 public:
  // The sign-in handlers, the time sync, the handlers of the registrars, and a logging stand-in
  // for every other handled id.
  void InitHandler() override;
  // Higher subsystems enter their handlers through a registrar, added from a static initialiser.
  using Registrar = void (*)(PacketTable& table);
  static bool AddRegistrar(Registrar registrar);

  static void OnLoginResponse(const ReceivedMessage& message);
  static void OnReLogin(const ReceivedMessage& message);
  static void OnSocialLoginResult(const ReceivedMessage& message);
  static void OnCreateGuestResult(const ReceivedMessage& message);
  static void OnGuestLinkResult(const ReceivedMessage& message);
  static void OnNicknameChange(const ReceivedMessage& message);
  static void OnTimeSync(const ReceivedMessage& message);
  static void OnKeyLogin(const ReceivedMessage& message);
  static void OnUserTextShow(const ReceivedMessage& message);
  // Connect callbacks of the redirects.
  static void RecConnectLogin_ToLoginServer();
  static void RecConnectKeyLogin_ToLoginServer();
};

// The handler tables of the lobby and battle sessions: nothing is registered.
class OutGamePacketHandler : public PacketTable, public Singleton<OutGamePacketHandler> {};
class InGamePacketHandler : public PacketTable, public Singleton<InGamePacketHandler> {};

}  // namespace tavoril
