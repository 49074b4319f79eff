#pragma once
// The text and list fields of table rows. A row in a table keeps its texts and lists in storage
// shared by every row of its text (one block, freed with the rows), so a load allocates per block,
// not per field. A copy of a row owns copies of its own, so it stays valid on its own.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavoril::TBL {

namespace detail {
class RowArena;
}

// A text field: read as a string_view, always NUL-terminated; empty when null or not given. It
// converts to std::string, and only literals convert to it, so that `row ? row->Name : ""` and
// `row ? row->Name : std::string()` each have one type.
class Text : public std::string_view {
 public:
  Text() noexcept : std::string_view("", 0) {}
  explicit Text(std::string_view text) { Own(text); }
  explicit Text(const std::string& text) : Text(std::string_view(text)) {}
  Text(const char* text) : Text(std::string_view(text)) {}
  Text(const Text& other) : Text(static_cast<std::string_view>(other)) {}
  // A text in its block moves as a view (the block's own rows), an owned one passes its bytes on.
  Text(Text&& other) noexcept : std::string_view(other), owned_(std::exchange(other.owned_, nullptr)) {
    other.std::string_view::operator=(std::string_view("", 0));
  }
  Text& operator=(Text other) noexcept {
    Swap(other);
    return *this;
  }
  ~Text() { delete[] owned_; }

  const char* c_str() const noexcept { return data(); }
  std::string str() const { return std::string(*this); }
  operator std::string() const { return str(); }

  friend std::string operator+(const std::string& a, const Text& b) { return a + b.str(); }
  friend std::string operator+(const Text& a, const std::string& b) { return a.str() + b; }
  friend std::string operator+(const char* a, const Text& b) { return a + b.str(); }
  friend std::string operator+(const Text& a, const char* b) { return a.str() + b; }
  friend std::string operator+(char a, const Text& b) { return a + b.str(); }
  friend std::string operator+(const Text& a, char b) { return a.str() + b; }

 private:
  friend class detail::RowArena;
  struct InBlock {};
  Text(InBlock, const char* data, size_t size) noexcept : std::string_view(data, size) {}
  void Own(std::string_view text);
  void Swap(Text& other) noexcept {
    std::swap(static_cast<std::string_view&>(*this), static_cast<std::string_view&>(other));
    std::swap(owned_, other.owned_);
  }

  char* owned_ = nullptr;  // the bytes, when this text holds its own
};

// The items of a list field.
class Ints : public std::span<const int32_t> {
 public:
  Ints() noexcept = default;
  explicit Ints(std::span<const int32_t> items) noexcept : std::span<const int32_t>(items) {}

  int32_t at(size_t i) const;  // throws std::out_of_range past the end
  std::vector<int32_t> vec() const { return {begin(), end()}; }
  operator std::vector<int32_t>() const { return vec(); }

  friend bool operator==(Ints a, Ints b) { return std::ranges::equal(a, b); }
  friend bool operator==(Ints a, const std::vector<int32_t>& b) { return std::ranges::equal(a, b); }
};

// A list field: absent (null or not given) or a list of integers, which may be empty. Reads like
// std::optional<std::vector<int32_t>>: test it, then read the items through * or ->.
class IntList {
 public:
  IntList() noexcept = default;
  IntList(std::nullopt_t) noexcept {}
  explicit IntList(std::span<const int32_t> items) { Own(items); }
  explicit IntList(const std::vector<int32_t>& items) : IntList(std::span<const int32_t>(items)) {}
  explicit IntList(const std::optional<std::vector<int32_t>>& items) {
    if (items) Own(*items);
  }
  IntList(std::initializer_list<int32_t> items) : IntList(std::span<const int32_t>(items.begin(), items.size())) {}
  IntList(const IntList& other) {
    if (other.has_value()) Own(other.items_);
  }
  IntList(IntList&& other) noexcept
      : items_(std::exchange(other.items_, {})), owned_(std::exchange(other.owned_, nullptr)) {}
  IntList& operator=(IntList other) noexcept {
    std::swap(items_, other.items_);
    std::swap(owned_, other.owned_);
    return *this;
  }
  ~IntList() { delete[] owned_; }

  bool has_value() const noexcept { return items_.data() != nullptr; }
  explicit operator bool() const noexcept { return has_value(); }
  const Ints& operator*() const noexcept { return items_; }
  const Ints* operator->() const noexcept { return &items_; }
  const Ints& value() const;  // throws std::bad_optional_access when absent
  void reset() noexcept { *this = IntList(); }

  std::optional<std::vector<int32_t>> optional() const {
    return has_value() ? std::optional(items_.vec()) : std::nullopt;
  }
  operator std::optional<std::vector<int32_t>>() const { return optional(); }

  friend bool operator==(const IntList& a, const IntList& b) {
    return a.has_value() == b.has_value() && a.items_ == b.items_;
  }
  friend bool operator==(const IntList& a, std::nullopt_t) { return !a.has_value(); }

 private:
  friend class detail::RowArena;
  struct InBlock {};
  IntList(InBlock, std::span<const int32_t> items) noexcept : items_(items) {}
  void Own(std::span<const int32_t> items);
  // Where an empty list points: only an absent one has no items pointer.
  static inline constexpr int32_t kNoItems[1] = {};

  Ints items_;  // null data when absent
  int32_t* owned_ = nullptr;  // the items, when this list holds its own
};

namespace detail {

// Bump storage for the texts and lists of one block of rows. Not thread-safe; one text is read
// by one thread.
class RowArena {
 public:
  // `expected` guesses how many bytes the block will need; more chunks follow when it is short.
  explicit RowArena(size_t expected) : nextChunk_(std::max<size_t>(expected, kMinChunk)) {}

  Text MakeText(std::string_view text) {
    char* out = Allocate(text.size() + 1, 1);
    std::copy(text.begin(), text.end(), out);
    out[text.size()] = '\0';
    return Text(Text::InBlock{}, out, text.size());
  }
  // At least `bytes` free in one piece, for a text written in place; TakeText then keeps its
  // first `size` bytes and a NUL.
  char* Room(size_t bytes) {
    if (static_cast<size_t>(end_ - next_) < bytes) Reserve(bytes);
    return next_;
  }
  Text TakeText(size_t size) {
    char* at = next_;
    at[size] = '\0';
    next_ = at + size + 1;
    return Text(Text::InBlock{}, at, size);
  }
  // Room for at least `count` items, aligned, in one piece, for a list written in place; the
  // `kept` items written at its start so far go along when the room moves. TakeList then keeps
  // the first `count`.
  int32_t* ListRoom(size_t count, size_t kept) {
    const size_t pad = -reinterpret_cast<uintptr_t>(next_) & (alignof(int32_t) - 1);
    if (static_cast<size_t>(end_ - next_) < pad + count * sizeof(int32_t)) {
      MoveList(count, kept);  // a new chunk's start is aligned
    } else if (pad != 0) {
      std::copy_backward(next_, next_ + kept * sizeof(int32_t), next_ + pad + kept * sizeof(int32_t));
      next_ += pad;
    }
    return reinterpret_cast<int32_t*>(next_);
  }
  IntList TakeList(size_t count) {
    if (count == 0) return IntList(IntList::InBlock{}, std::span<const int32_t>(IntList::kNoItems, 0));
    auto* at = reinterpret_cast<int32_t*>(next_);
    next_ += count * sizeof(int32_t);
    return IntList(IntList::InBlock{}, std::span<const int32_t>(at, count));
  }

 private:
  static constexpr size_t kMinChunk = 1024;
  char* Allocate(size_t bytes, size_t align) {
    const size_t pad = -reinterpret_cast<uintptr_t>(next_) & (align - 1);
    if (static_cast<size_t>(end_ - next_) < pad + bytes) return Grow(bytes);
    char* at = next_ + pad;
    next_ = at + bytes;
    return at;
  }
  char* Grow(size_t bytes);  // a new chunk, its first `bytes` taken
  void Reserve(size_t bytes);  // a new chunk of at least `bytes`, nothing taken
  void MoveList(size_t count, size_t kept);

  std::vector<std::unique_ptr<char[]>> chunks_;
  char* next_ = nullptr;
  char* end_ = nullptr;
  size_t nextChunk_;
};

}  // namespace detail
}  // namespace tavoril::TBL
