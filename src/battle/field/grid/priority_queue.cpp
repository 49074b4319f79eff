/*
 * Push and Pop keep the vector a binary heap under After, so the cheapest node is always at the
 * front.
 */
#include "battle/field/grid/priority_queue.h"

#include <algorithm>

namespace tavoril {

void PriorityQueue::Push(Node* node) {
  heap_.push_back({node->estimatedCost, pushCount_++, node});
  std::push_heap(heap_.begin(), heap_.end(), After);
}

void PriorityQueue::Pop() {
  if (heap_.empty()) return;
  std::pop_heap(heap_.begin(), heap_.end(), After);
  heap_.pop_back();
}

}  // namespace tavoril
