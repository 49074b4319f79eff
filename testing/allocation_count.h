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

// Every form is replaced, so that what one form allocates another frees consistently.
namespace engine::detail {
inline void* Allocate(std::size_t size) noexcept {
  if (tCountAllocations) ++tAllocations;
  return std::malloc(size ? size : 1);
}
inline void* AllocateAligned(std::size_t size, std::align_val_t align) noexcept {
  if (tCountAllocations) ++tAllocations;
  const auto a = static_cast<std::size_t>(align);
  return std::aligned_alloc(a, (size + a - 1) / a * a);
}
}  // namespace engine::detail

void* operator new(std::size_t size) {
  if (void* p = engine::detail::Allocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  if (void* p = engine::detail::Allocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return engine::detail::Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return engine::detail::Allocate(size); }
void* operator new(std::size_t size, std::align_val_t align) {
  if (void* p = engine::detail::AllocateAligned(size, align)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) {
  if (void* p = engine::detail::AllocateAligned(size, align)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
  return engine::detail::AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
  return engine::detail::AllocateAligned(size, align);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
