#pragma once
// The maps from a table's keys to positions in its row list. Integer keys sit in one open-addressed
// array, so a load adds no allocation per row and a look-up reads one or two slots.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tavoril::TBL::detail {

class IntKeyMap {
 public:
  // The position stored under `key`, or null.
  const uint32_t* Find(int32_t key) const {
    if (size_ == 0) return nullptr;
    for (size_t i = SlotOf(key);; i = (i + 1) & (slots_.size() - 1)) {
      const Slot& slot = slots_[i];
      if (slot.position == kEmpty) return nullptr;
      if (slot.key == key) return &slot.position;
    }
  }
  // False, changing nothing, when `key` is already there.
  bool Emplace(int32_t key, size_t position) {
    if (2 * (size_ + 1) > slots_.size()) Rehash(std::max<size_t>(16, 2 * slots_.size()));
    for (size_t i = SlotOf(key);; i = (i + 1) & (slots_.size() - 1)) {
      Slot& slot = slots_[i];
      if (slot.position == kEmpty) {
        slot = {key, static_cast<uint32_t>(position)};
        ++size_;
        return true;
      }
      if (slot.key == key) return false;
    }
  }
  void Reserve(size_t count) {
    if (2 * count > slots_.size()) Rehash(std::bit_ceil(std::max<size_t>(16, 2 * count)));
  }
  size_t Size() const { return size_; }

 private:
  // Eight bytes a slot: a table's rows number far below four billion.
  static constexpr uint32_t kEmpty = UINT32_MAX;
  struct Slot {
    int32_t key = 0;
    uint32_t position = kEmpty;
  };
  // Keys are often multiples of 100 or 1000; the multiply spreads them over the high bits.
  size_t SlotOf(int32_t key) const {
    return static_cast<size_t>((static_cast<uint64_t>(static_cast<uint32_t>(key)) * 0x9E3779B97F4A7C15ull) >>
                               shift_);
  }
  void Rehash(size_t capacity) {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(capacity, Slot{});
    shift_ = 64 - std::countr_zero(capacity);
    size_ = 0;
    for (const Slot& slot : old)
      if (slot.position != kEmpty) Emplace(slot.key, slot.position);
  }

  std::vector<Slot> slots_;  // a power of two of them, at most half in use
  int shift_ = 64;
  size_t size_ = 0;
};

class TextKeyMap {
 public:
  const size_t* Find(std::string_view key) const {
    auto it = map_.find(key);
    return it == map_.end() ? nullptr : &it->second;
  }
  // `key` must outlive its entry.
  bool Emplace(std::string_view key, size_t position) { return map_.emplace(key, position).second; }
  void Reserve(size_t count) { map_.reserve(count); }
  size_t Size() const { return map_.size(); }

 private:
  std::unordered_map<std::string_view, size_t> map_;
};

}  // namespace tavoril::TBL::detail
