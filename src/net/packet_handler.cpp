/*
 * Numbers verified frames as they are queued and runs their handlers up to a chosen number.
 * DoAction and ReceiveBatch::Flush draw from one shared counter before they enqueue; a drain
 * compares those numbers with a reading of the counter and holds back what came later. Each queued
 * entry points to its table, where the handler is looked up when the entry runs. The held entries
 * have no lock, so draining and discarding belong on one thread.
 */
#include "net/packet_handler.h"

#include <deque>
#include <exception>

#include "engine/core/log.h"
#include "net/net_hooks.h"
#include "net/network_manager.h"
#include "net/session_manager.h"

namespace tavoril {

ReceiveQueueType& ReceiveQueue() {
  static ReceiveQueueType queue;
  return queue;
}

namespace {

std::atomic<uint64_t> arrivals{0};

// Entries taken from the queue that arrived after the drain's reading, in their order.
std::deque<ReceiveQueueData>& Held() {
  static std::deque<ReceiveQueueData> held;
  return held;
}

// A handler removed since the entry was queued is not found here, and the message is dropped
// unrun. The Handled hook also fires after a handler that threw, once the message has been
// released.
void Run(ReceiveQueueData& entry) {
  const PacketId id = static_cast<PacketId>(entry._packetID);
  const FunctionPtr* handler = entry._table ? entry._table->FindAction(id) : nullptr;
  if (handler && entry._dataBuffer) {
    try {
      (*handler)(*entry._dataBuffer);
    } catch (const std::exception& e) {
      engine::log::Error("handler of packet {:#06x} failed: {}", id, e.what());
    } catch (...) {
      engine::log::Error("handler of packet {:#06x} failed", id);
    }
  }
  entry._dataBuffer.reset();
  if (handler && NetHooks::Handled) NetHooks::Handled(id);
}

}  // namespace

uint64_t ReceiveArrivals() { return arrivals.load(std::memory_order_acquire); }

std::size_t DrainReceiveQueue(uint64_t arrivedBy) {
  std::size_t ran = 0;
  auto& held = Held();
  while (!held.empty() && held.front()._arrival <= arrivedBy) {
    // Taken out of the deque before it runs, so a handler that discards the queue can't destroy
    // the message it is reading.
    ReceiveQueueData entry = std::move(held.front());
    held.pop_front();
    Run(entry);
    ++ran;
  }
  ReceiveQueueType& queue = ReceiveQueue();
  static moodycamel::ConsumerToken consumer(queue);
  constexpr std::size_t kBatch = 64;
  std::array<ReceiveQueueData, kBatch> batch;
  // With a reading of 5 and entries dequeued as 4, 6, 5, the entries 4 and 5 run now and 6 is
  // held; the next drain looks at it first.
  while (const std::size_t n = queue.try_dequeue_bulk(consumer, batch.begin(), kBatch)) {
    for (std::size_t i = 0; i < n; ++i) {
      ReceiveQueueData& entry = batch[i];
      // Arrived after the reading: held, in its order, for a later drain.
      if (entry._arrival > arrivedBy) {
        held.push_back(std::move(entry));
        entry._dataBuffer.reset();
        continue;
      }
      Run(entry);
      ++ran;
    }
  }
  return ran;
}

void DiscardReceiveQueue() {
  Held().clear();
  ReceiveQueueData entry;
  while (ReceiveQueue().try_dequeue(entry)) entry._dataBuffer.reset();
}

void PacketTable::SetAction(PacketId id, FunctionPtr handler) {
  if (slot_[id] == 0) {
    // Index 0 stays the empty handler, so the first id gets 1. An id set again keeps its slot and
    // only the function changes.
    slot_[id] = static_cast<uint16_t>(ActionMap.size());
    ActionMap.emplace_back();
  }
  ActionMap[slot_[id]] = std::move(handler);
  handled_[id].store(true, std::memory_order_release);
}

std::size_t PacketTable::ActionCount() const { return ActionMap.size() - 1; }

void PacketTable::AddAction(uint8_t main, uint8_t sub, FunctionPtr handler) {
  const PacketId key = MakePacketId(main, sub);
  SetAction(key, std::move(handler));
  // Ids from 0x8000 up become negative keys: 0x8001 is stored under -32767, and lookups must use
  // the same int16_t form. An id added again keeps its first entry.
  PacketInfoMap.try_emplace(static_cast<int16_t>(key), static_cast<int16_t>(key), main, sub);
}

// Makes no PacketInfoMap entry, so the command getters return 0 for an id set only here. If the
// first function throws, the second does not run.
void PacketTable::SetAddPacketFunc(int16_t shID, FunctionPtr funcionPtr, FunctionPtr funcionPtrSub) {
  if (!funcionPtrSub) {
    SetAction(static_cast<PacketId>(shID), std::move(funcionPtr));
    return;
  }
  SetAction(static_cast<PacketId>(shID),
            [first = std::move(funcionPtr), second = std::move(funcionPtrSub)](const ReceivedMessage& message) {
              if (first) first(message);
              second(message);
            });
}

void PacketTable::RemoveAllAction() {
  // Closed first, so frames checked from here on are refused while the flags are still being
  // cleared; PacketTable::InitHandler opens the table again.
  active_.store(false, std::memory_order_release);
  for (std::size_t id = 0; id < slot_.size(); ++id) {
    if (slot_[id] == 0) continue;
    handled_[id].store(false, std::memory_order_release);
    slot_[id] = 0;
  }
  ActionMap.resize(1);
  PacketInfoMap.clear();
}

int32_t PacketTable::GetPacketMainCMD(int16_t id) const {
  auto it = PacketInfoMap.find(id);
  return it == PacketInfoMap.end() ? 0 : it->second.m_byteMainCMD;
}

int32_t PacketTable::GetPacketSubCMD(int16_t id) const {
  auto it = PacketInfoMap.find(id);
  return it == PacketInfoMap.end() ? 0 : it->second.m_byteSubCMD;
}

const FunctionPtr* PacketTable::FindAction(PacketId id) const {
  const FunctionPtr& handler = ActionMap[slot_[id]];
  return handler ? &handler : nullptr;
}

void PacketTable::LogUnverified(PacketId id, std::size_t size) {
  engine::log::Warn("dropped packet {:#06x}: its {} payload bytes fail verification", id, size);
}

bool PacketTable::DoAction(PacketId id, std::span<const uint8_t> payload, moodycamel::ProducerToken* token) const {
  ReceiveQueueData entry{id, std::nullopt, this};
  if (!Admit(entry._dataBuffer, id, payload)) return false;
  // The number is drawn before the enqueue, so a reading can cover an entry that the drain does
  // not find yet; a later drain runs it.
  entry._arrival = arrivals.fetch_add(1, std::memory_order_acq_rel) + 1;
  if (token)
    ReceiveQueue().enqueue(*token, std::move(entry));
  else
    ReceiveQueue().enqueue(std::move(entry));
  return true;
}

// GCC 12 sees a write past a zero-sized region in the queue's inlined bulk path, where the
// index it stands for is never empty; the warning is known to be spurious there.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wstringop-overflow"
void ReceiveBatch::Flush() {
  if (count_ == 0) return;
  // Reserves a run of numbers in one step: with the counter at 10 and three entries, they get 11,
  // 12 and 13.
  const uint64_t firstArrival = arrivals.fetch_add(count_, std::memory_order_acq_rel) + 1;
  for (std::size_t i = 0; i < count_; ++i) entries_[i]._arrival = firstArrival + i;
  auto first = std::make_move_iterator(entries_.begin());
  if (token_)
    ReceiveQueue().enqueue_bulk(*token_, first, count_);
  else
    ReceiveQueue().enqueue_bulk(first, count_);
  // An optional that was moved from still holds a value, so it is cleared here and Next hands out
  // an empty slot.
  for (std::size_t i = 0; i < count_; ++i) entries_[i]._dataBuffer.reset();
  count_ = 0;
}
#pragma GCC diagnostic pop

}  // namespace tavoril
