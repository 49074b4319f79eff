/*
 * Gives texts and lists bytes of their own when they are copied, and gives RowArena new chunks
 * when the current one runs short.
 */
#include "data/row_fields.h"

#include <stdexcept>

namespace tavoril::TBL {

void Text::Own(std::string_view text) {
  if (text.empty()) {
    std::string_view::operator=(std::string_view("", 0));
    return;
  }
  owned_ = new char[text.size() + 1];
  std::copy(text.begin(), text.end(), owned_);
  owned_[text.size()] = '\0';
  std::string_view::operator=(std::string_view(owned_, text.size()));
}

int32_t Ints::at(size_t i) const {
  if (i >= size()) throw std::out_of_range("list index out of range");
  return (*this)[i];
}

const Ints& IntList::value() const {
  if (!has_value()) throw std::bad_optional_access();
  return items_;
}

void IntList::Own(std::span<const int32_t> items) {
  // An empty list still needs a non-null pointer, or has_value() would report it as absent.
  if (items.empty()) {
    items_ = Ints(std::span<const int32_t>(kNoItems, 0));
    return;
  }
  owned_ = new int32_t[items.size()];
  std::copy(items.begin(), items.end(), owned_);
  items_ = Ints(std::span<const int32_t>(owned_, items.size()));
}

namespace detail {

char* RowArena::Grow(size_t bytes) {
  Reserve(bytes);
  char* at = next_;
  next_ += bytes;
  return at;
}

void RowArena::MoveList(size_t count, size_t kept) {
  // Taken before Reserve moves next_; the old chunk stays in chunks_, so its bytes can still be
  // copied.
  const char* from = next_;
  Reserve(count * sizeof(int32_t));
  std::copy_n(from, kept * sizeof(int32_t), next_);
}

void RowArena::Reserve(size_t bytes) {
  const size_t size = std::max(nextChunk_, bytes);
  // Growing the vector moves the owning pointers, not the chunks, so rows already pointing into
  // them stay valid.
  chunks_.push_back(std::make_unique_for_overwrite<char[]>(size));
  nextChunk_ = 2 * size;
  next_ = chunks_.back().get();
  end_ = next_ + size;
}

}  // namespace detail
}  // namespace tavoril::TBL
