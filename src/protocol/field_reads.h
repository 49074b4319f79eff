// Reads of the fields that may be absent on the wire, so that no handler meets a null pointer:
// an absent string reads as empty text, an absent vector as no elements, an absent record as a
// record whose every field has its default.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "protocol/messages.h"

namespace tavoril {

inline std::string_view ReadText(const flatbuffers::String* text) {
  return text ? text->string_view() : std::string_view();
}

// Keeps "absent" apart from "present and empty".
inline std::optional<std::string_view> ReadOptionalText(const flatbuffers::String* text) {
  if (!text) return std::nullopt;
  return text->string_view();
}

template <class T>
requires flatbuffers::is_scalar<T>::value std::span<const T> ReadValues(
    const flatbuffers::Vector<T>* values) {
  if (!values) return {};
  return {values->data(), values->size()};
}

// The elements of a vector of records, each a reference to its record.
template <class T>
class RecordList {
 public:
  using Vector = flatbuffers::Vector<flatbuffers::Offset<T>>;

  class Iterator {
   public:
    Iterator(const Vector* records, flatbuffers::uoffset_t index) : records_(records), index_(index) {}
    const T& operator*() const { return *records_->Get(index_); }
    Iterator& operator++() {
      ++index_;
      return *this;
    }
    bool operator==(const Iterator& other) const { return index_ == other.index_; }

   private:
    const Vector* records_;
    flatbuffers::uoffset_t index_;
  };

  explicit RecordList(const Vector* records) : records_(records) {}

  std::size_t size() const { return records_ ? records_->size() : 0; }
  bool empty() const { return size() == 0; }
  const T& operator[](std::size_t index) const {
    return *records_->Get(static_cast<flatbuffers::uoffset_t>(index));
  }
  Iterator begin() const { return Iterator(records_, 0); }
  Iterator end() const { return Iterator(records_, static_cast<flatbuffers::uoffset_t>(size())); }

 private:
  const Vector* records_;
};

template <class T>
RecordList<T> ReadRecords(const flatbuffers::Vector<flatbuffers::Offset<T>>* records) {
  return RecordList<T>(records);
}

namespace detail {
// A table with an empty vtable: every accessor of any table type reads its default from it.
alignas(8) inline constexpr std::uint8_t kEmptyTable[8] = {4, 0, 4, 0, 4, 0, 0, 0};
}  // namespace detail

template <class T>
const T& RecordOrEmpty(const T* record) {
  if (record) return *record;
  return *reinterpret_cast<const T*>(detail::kEmptyTable + 4);
}

}  // namespace tavoril
