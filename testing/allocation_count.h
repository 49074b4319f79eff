#pragma once
// Counts the calls of the global operator new made on the calling thread, so that a test shows a
// path in steady use allocates nothing. It replaces the global allocation functions, so exactly one
// source file of a test program includes it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace engine {

namespace detail {
inline thread_local bool tCountAllocations = false;
inline thread_local std::uint64_t tAllocations = 0;
}  // namespace detail

// The allocations `run` makes on this thread.
template <typename Run>
std::uint64_t AllocationsOf(Run&& run) {
  const std::uint64_t before = detail::tAllocations;
  detail::tCountAllocations = true;
  run();
  detail::tCountAllocations = false;
  return detail::tAllocations - before;
}

}  // namespace engine

void* operator new(std::size_t size) {
  if (engine::detail::tCountAllocations) ++engine::detail::tAllocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
