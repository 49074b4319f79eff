#pragma once
// The latest records of a recording stand-in (audio, animators): only so many are kept, so a long
// session stays within bounds, and a counter keeps the total. Once full, the newest record takes
// the oldest one's place, so a stand-in in steady use records without allocating.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

namespace engine::anim {

template <typename Record>
class RecordHistory {
 public:
  static constexpr size_t kDefaultLimit = 256;

  // Walks the kept records, oldest first.
  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = Record;
    using difference_type = std::ptrdiff_t;
    using pointer = const Record*;
    using reference = const Record&;

    const_iterator() = default;
    reference operator*() const { return (*history_)[at_]; }
    pointer operator->() const { return &(*history_)[at_]; }
    const_iterator& operator++() {
      ++at_;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator before = *this;
      ++at_;
      return before;
    }
    bool operator==(const const_iterator& other) const { return at_ == other.at_; }

   private:
    friend class RecordHistory;
    const_iterator(const RecordHistory* history, size_t at) : history_(history), at_(at) {}
    const RecordHistory* history_ = nullptr;
    size_t at_ = 0;
  };

  void Add(Record record) {
    ++total_;
    if (ring_.size() < limit_) {
      ring_.push_back(std::move(record));
      return;
    }
    ring_[oldest_] = std::move(record);
    oldest_ = (oldest_ + 1) % ring_.size();
  }
  // The kept records, oldest first.
  const RecordHistory& All() const { return *this; }
  template <typename Kind>
  std::vector<Record> Of(Kind kind) const {
    std::vector<Record> out;
    for (auto& r : *this)
      if (r.kind == kind) out.push_back(r);
    return out;
  }
  void Clear() {
    ring_.clear();
    oldest_ = 0;
  }
  // At least one.
  void SetLimit(size_t limit) {
    limit_ = std::max<size_t>(1, limit);
    std::rotate(ring_.begin(), ring_.begin() + static_cast<std::ptrdiff_t>(oldest_), ring_.end());
    oldest_ = 0;
    if (ring_.size() > limit_) ring_.erase(ring_.begin(), ring_.end() - static_cast<std::ptrdiff_t>(limit_));
  }
  size_t Limit() const { return limit_; }
  // Every record since the start, the dropped ones included.
  uint64_t Total() const { return total_; }

  size_t size() const { return ring_.size(); }
  bool empty() const { return ring_.empty(); }
  // The i-th kept record, oldest first.
  const Record& operator[](size_t i) const { return ring_[(oldest_ + i) % ring_.size()]; }
  const Record& front() const { return (*this)[0]; }
  const Record& back() const { return (*this)[ring_.size() - 1]; }
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, ring_.size()}; }

 private:
  std::vector<Record> ring_;
  size_t oldest_ = 0;  // where the oldest record is once the ring is full; 0 before
  size_t limit_ = kDefaultLimit;
  uint64_t total_ = 0;
};

}  // namespace engine::anim
