#pragma once
// The latest records of a recording stand-in (audio, animators): only so many are kept, so a long
// session stays within bounds, and a counter keeps the total.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace engine::anim {

template <typename Record>
class RecordHistory {
 public:
  static constexpr size_t kDefaultLimit = 256;

  void Add(Record record) {
    records_.push_back(std::move(record));
    ++total_;
    Trim();
  }
  // The kept records, oldest first.
  const std::deque<Record>& All() const { return records_; }
  template <typename Kind>
  std::vector<Record> Of(Kind kind) const {
    std::vector<Record> out;
    for (auto& r : records_)
      if (r.kind == kind) out.push_back(r);
    return out;
  }
  void Clear() { records_.clear(); }
  // At least one.
  void SetLimit(size_t limit) {
    limit_ = std::max<size_t>(1, limit);
    Trim();
  }
  size_t Limit() const { return limit_; }
  // Every record since the start, the dropped ones included.
  uint64_t Total() const { return total_; }

 private:
  void Trim() {
    while (records_.size() > limit_) records_.pop_front();
  }

  std::deque<Record> records_;
  size_t limit_ = kDefaultLimit;
  uint64_t total_ = 0;
};

}  // namespace engine::anim
