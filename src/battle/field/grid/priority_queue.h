#pragma once
// The open list of the path finder: nodes by ascending estimated cost, equal costs in the order
// they were pushed, so that a search is the same on every run.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "battle/field/grid/node.h"

namespace tavoril {

class PriorityQueue {
 public:
  size_t Length() const { return heap_.size(); }
  // The key is the node's estimated cost now; the finder never changes it while queued.
  void Push(Node* node);
  // The cheapest node, or none when empty.
  Node* First() const { return heap_.empty() ? nullptr : heap_.front().node; }
  void Pop();
  // Empty, as a new one, keeping the storage.
  void Clear() {
    heap_.clear();
    pushCount_ = 0;
  }

 private:
  struct Entry {
    float cost;
    uint32_t pushed;
    Node* node;
  };
  // Heap order: the entry that must come first compares as greatest.
  static bool After(const Entry& a, const Entry& b) {
    return a.cost != b.cost ? a.cost > b.cost : a.pushed > b.pushed;
  }

  std::vector<Entry> heap_;
  uint32_t pushCount_ = 0;
};

}  // namespace tavoril
