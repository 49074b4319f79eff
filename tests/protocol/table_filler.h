// Schema-driven helpers for the protocol tests, the fuzz seeds and the benchmark: build any
// table with every field set by walking its generated type table, and collect every field of
// a buffer by the same walk. Header-only so that bench/ and fuzz/ can share it.
#pragma once

#include <flatbuffers/minireflect.h>

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "protocol/messages.h"

namespace protocol_test {

using FieldValues = std::map<std::string, std::string>;

// Every field gets a value of its own, derived from its path, so that a field read from the
// wrong slot or with the wrong width shows up as a mismatch.
class TableFiller {
 public:
  explicit TableFiller(flatbuffers::FlatBufferBuilder& builder) : builder_(builder) {}

  // Builds the table and finishes the buffer with it as root.
  void FillRoot(const flatbuffers::TypeTable* table) {
    // The root has an empty prefix, seed 1 and depth 0, so its slot 0 gets the value 1 * 31 + 0 +
    // 1 = 32 and its slot 1 gets 33.
    builder_.Finish(flatbuffers::Offset<void>(Fill(table, "", 1, 0)));
  }

  // A reference into the filler, complete once FillRoot has returned.
  const FieldValues& Expected() const { return expected_; }

  // Writes one table and returns its offset, calling itself for nested records. The prefix keeps
  // paths unique, and the seed makes two records of the same type hold different values.
  flatbuffers::uoffset_t Fill(const flatbuffers::TypeTable* table, const std::string& prefix, int seed,
                              int depth) {
    // The root is depth 0, so nine levels fit. The limit also stops a table type that contains
    // itself, which would otherwise recurse without end.
    if (depth > 8) throw std::runtime_error("records nest deeper than the schema allows: " + prefix);
    // Children first, in slot order, as the send recipe creates them.
    std::vector<flatbuffers::uoffset_t> children(table->num_elems, 0);
    for (size_t i = 0; i < table->num_elems; ++i) {
      const flatbuffers::TypeCode code = table->type_codes[i];
      const std::string path = prefix + table->names[i];
      const int value = ValueOf(seed, i);
      const auto type = static_cast<flatbuffers::ElementaryType>(code.base_type);
      if (code.is_repeating) {
        // For strings, vectors and records the offset is kept for the second pass, because
        // FlatBuffers cannot build them while a table is open. Scalars leave their entry at 0.
        children[i] = FillVector(type, Ref(table, code), path, value, depth);
      } else if (type == flatbuffers::ET_STRING) {
        expected_[path] = "text " + path;
        children[i] = builder_.CreateString(expected_[path]).o;
      } else if (type == flatbuffers::ET_SEQUENCE) {
        children[i] = Fill(Ref(table, code), path + ".", value, depth + 1);
      }
    }
    const flatbuffers::uoffset_t start = builder_.StartTable();
    for (size_t i = 0; i < table->num_elems; ++i) {
      // Slot 0 maps to vtable offset 4 and slot 1 to 6, since the vtable begins with two 16-bit
      // sizes.
      const flatbuffers::voffset_t slot =
          flatbuffers::FieldIndexToOffset(static_cast<flatbuffers::voffset_t>(i));
      // Offsets count from the end of the buffer, so nothing that was built has offset 0 and 0 can
      // stand for a scalar.
      if (children[i] != 0) {
        builder_.AddOffset(slot, flatbuffers::Offset<void>(children[i]));
        continue;
      }
      const auto type = static_cast<flatbuffers::ElementaryType>(table->type_codes[i].base_type);
      AddScalar(type, slot, prefix + table->names[i], ValueOf(seed, i));
    }
    return builder_.EndTable(start);
  }

 private:
  // Stays below 100000 so that the multiplications in AddScalar fit their types. A nested record
  // takes its parent's value as its seed.
  static int ValueOf(int seed, size_t slot) { return (seed * 31 + static_cast<int>(slot) + 1) % 100000; }

  // The reference is an index into a list of functions, negative when the field has no type of its
  // own.
  static const flatbuffers::TypeTable* Ref(const flatbuffers::TypeTable* table, flatbuffers::TypeCode code) {
    return code.sequence_ref >= 0 ? table->type_refs[code.sequence_ref]() : nullptr;
  }

  template <class T>
  void Add(flatbuffers::voffset_t slot, const std::string& path, T value) {
    // The builder leaves out a value equal to the default, here zero. A zero would therefore count
    // as absent in the collector, which is why the callers shift their values away from it.
    builder_.AddElement<T>(slot, value, T(0));
    if constexpr (std::is_same_v<T, bool>) {
      expected_[path] = value ? "true" : "false";
    } else if constexpr (std::is_floating_point_v<T>) {
      expected_[path] = std::to_string(value);
    } else {
      expected_[path] = std::to_string(static_cast<long long>(value));
    }
  }

  void AddScalar(flatbuffers::ElementaryType type, flatbuffers::voffset_t slot, const std::string& path,
                 int value) {
    switch (type) {
      case flatbuffers::ET_BOOL:
        // False would equal the default and not be written, so a bool can only be tested as true.
        return Add<bool>(slot, path, true);
      case flatbuffers::ET_CHAR:
        // Gives 1 to 100, which fits a signed byte and is not zero; the unsigned case below gives
        // 1 to 200 and can pass 127.
        return Add<std::int8_t>(slot, path, static_cast<std::int8_t>(value % 100 + 1));
      case flatbuffers::ET_UCHAR:
        return Add<std::uint8_t>(slot, path, static_cast<std::uint8_t>(value % 200 + 1));
      case flatbuffers::ET_INT:
        // Negative on purpose: a value of 32 becomes -32000, which an unsigned read would get
        // wrong.
        return Add<std::int32_t>(slot, path, -value * 1000);
      case flatbuffers::ET_UINT:
        // Above the signed 32-bit limit, so 32 becomes 3000000032. The 64-bit case likewise
        // exceeds 32 bits.
        return Add<std::uint32_t>(slot, path, static_cast<std::uint32_t>(value) + 3000000000u);
      case flatbuffers::ET_LONG:
        return Add<std::int64_t>(slot, path, value * 10000000000LL);
      case flatbuffers::ET_FLOAT:
        // A quarter is exact in binary, so both sides print the same text, such as 32.250000.
        return Add<float>(slot, path, static_cast<float>(value) + 0.25f);
      default:
        throw std::runtime_error("scalar type outside the schema's vocabulary at " + path);
    }
  }

  // Vectors get two elements, so a wrong stride or index shows at the second one.
  flatbuffers::uoffset_t FillVector(flatbuffers::ElementaryType type, const flatbuffers::TypeTable* ref,
                                    const std::string& path, int value, int depth) {
    const auto at = [&](int i) { return path + "[" + std::to_string(i) + "]"; };
    switch (type) {
      case flatbuffers::ET_INT: {
        std::vector<std::int32_t> items{value * 7, -value * 7};
        for (int i = 0; i < 2; ++i) expected_[at(i)] = std::to_string(items[i]);
        return builder_.CreateVector(items).o;
      }
      case flatbuffers::ET_USHORT: {
        // 0xDC00 is 56320, which a signed 16-bit read would turn negative.
        std::vector<std::uint16_t> items{static_cast<std::uint16_t>(0xD800 + value), 0xDC00};
        for (int i = 0; i < 2; ++i) expected_[at(i)] = std::to_string(items[i]);
        return builder_.CreateVector(items).o;
      }
      case flatbuffers::ET_SEQUENCE: {
        std::vector<flatbuffers::Offset<void>> items;
        // Both element tables are finished before the vector that points to them is started.
        for (int i = 0; i < 2; ++i) items.emplace_back(Fill(ref, at(i) + ".", value + i, depth + 1));
        return builder_.CreateVector(items).o;
      }
      default:
        throw std::runtime_error("vector type outside the schema's vocabulary at " + path);
    }
  }

  // Not owned; the builder must outlive the filler.
  flatbuffers::FlatBufferBuilder& builder_;
  FieldValues expected_;
};

// Reads every field of a verified buffer through the generated type tables.
class FieldCollector : public flatbuffers::IterationVisitor {
 public:
  FieldValues values;
  int absent = 0;

  // Turns the path reached so far into the prefix of the record's fields: after CardInfos[1] the
  // field Count becomes CardInfos[1].Count. The root starts from an empty path, so a collector
  // serves one buffer only.
  void StartSequence() override { prefixes_.push_back(current_.empty() ? "" : current_ + "."); }
  void EndSequence() override { prefixes_.pop_back(); }
  void Field(size_t, size_t, flatbuffers::ElementaryType, bool, const flatbuffers::TypeTable*,
             const char* name, const uint8_t* val) override {
    current_ = prefixes_.back() + name;
    // Counts missing fields at every depth, not just in the root.
    if (!val) ++absent;
  }
  void StartVector() override { vectors_.push_back(current_); }
  void EndVector() override { vectors_.pop_back(); }
  void Element(size_t i, flatbuffers::ElementaryType, const flatbuffers::TypeTable*,
               const uint8_t*) override {
    // Built from the saved vector path, because current_ still points inside the previous element
    // when that was a record.
    current_ = vectors_.back() + "[" + std::to_string(i) + "]";
  }
  void Bool(bool v) override { values[current_] = v ? "true" : "false"; }
  // The second argument is the enumerator's name, if there is one. Only the number is kept, as the
  // filler's values need not be declared enumerators.
  void Char(int8_t v, const char*) override { values[current_] = std::to_string(v); }
  void UChar(uint8_t v, const char*) override { values[current_] = std::to_string(v); }
  void UShort(uint16_t v, const char*) override { values[current_] = std::to_string(v); }
  void Int(int32_t v, const char*) override { values[current_] = std::to_string(v); }
  void UInt(uint32_t v, const char*) override { values[current_] = std::to_string(v); }
  void Long(int64_t v) override { values[current_] = std::to_string(v); }
  void Float(float v) override { values[current_] = std::to_string(v); }
  void String(const flatbuffers::String* v) override { values[current_] = v->str(); }

 private:
  std::vector<std::string> prefixes_;
  std::vector<std::string> vectors_;
  std::string current_;
};

// The buffer must have passed verification. An empty vector is present but yields no entry, so it
// appears neither in the result nor in the absent count.
inline FieldValues CollectFields(const uint8_t* buffer, const flatbuffers::TypeTable* table,
                                 int* absent = nullptr) {
  FieldCollector collector;
  flatbuffers::IterateFlatBuffer(buffer, table, &collector);
  if (absent) *absent = collector.absent;
  return collector.values;
}

}  // namespace protocol_test
