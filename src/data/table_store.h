#pragma once
// The pattern every static table follows: the rows of one JSON text (an array of row objects),
// kept in load order and by key. Each table type is one process-wide store, used on the main
// thread only; rows are shared by every caller and read-only once loaded.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace tavoril::TBL {

// A table text that could not be loaded. Names the table, so that the caller can say which.
class TableLoadError : public std::runtime_error {
 public:
  TableLoadError(std::string_view table, const std::string& what);
  const std::string& Table() const { return table_; }

 private:
  std::string table_;
};

namespace detail {

class RowSource;  // one row object of a table text (data/table_reader.h)

struct RowSink {
  void* context;
  void (*consume)(void* context, RowSource& source);
};

// Walks the array of row objects in `json`, handing each to `sink` in text order. Throws
// TableLoadError when the text is not an array of row objects. A member whose value does not
// convert fails the text too, except in the development mode of JsonWrapper, which skips it
// (leaving the field empty) and logs what each load skipped.
void ReadRowObjects(std::string_view json, std::string_view table, RowSink sink);

[[noreturn]] void ThrowDuplicateKey(std::string_view table, int32_t key, size_t index);
[[noreturn]] void ThrowDuplicateKey(std::string_view table, std::string_view key, size_t index);
[[noreturn]] void ThrowMissingKey(std::string_view table, size_t index);

struct TextKeyHash {
  using is_transparent = void;
  size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

template <typename Key, typename Value>
using KeyMap = std::conditional_t<std::is_same_v<Key, std::string>,
                                  std::unordered_map<std::string, Value, TextKeyHash, std::equal_to<>>,
                                  std::unordered_map<Key, Value>>;

}  // namespace detail

// `Table` supplies Name, KeyOf(row) and ReadRow(source, row); this supplies the five operations.
template <typename Table, typename Row, typename Key>
class TableStore {
 public:
  using RowPtr = std::shared_ptr<const Row>;
  using KeyArg = std::conditional_t<std::is_same_v<Key, std::string>, std::string_view, Key>;

  // A new list of every row in load order; changing it leaves the table as it is.
  static std::vector<RowPtr> Rows() { return Data()._list; }
  // The table's own list; its size tells whether the table has been loaded.
  static const std::vector<RowPtr>& RowsRef() { return Data()._list; }

  // The row whose key equals `key`, or none.
  static RowPtr FindById(KeyArg key) {
    auto& dic = Data()._dic;
    auto it = dic.find(key);
    return it == dic.end() ? nullptr : it->second;
  }

  static void Clear() {
    Data()._dic.clear();
    Data()._list.clear();
  }

  // Adds the rows of one table text behind those already loaded. A text that fails to convert
  // leaves the table as it was. A duplicate (or, for a text key, absent) key fails after every
  // row has joined the list, with the map holding the rows in front of the offending one.
  static void LoadFromJson(std::string_view json) {
    Parsed parsed;
    detail::ReadRowObjects(json, Table::Name, {&parsed, &Parsed::Consume});
    auto& data = Data();
    data._list.insert(data._list.end(), parsed.rows.begin(), parsed.rows.end());
    data._dic.reserve(data._dic.size() + parsed.rows.size());
    for (size_t i = 0; i < parsed.rows.size(); ++i) {
      const auto& key = Table::KeyOf(*parsed.rows[i]);
      if constexpr (std::is_same_v<Key, std::string>) {
        if (!parsed.hasKey[i]) detail::ThrowMissingKey(Table::Name, i);
      }
      if (!data._dic.emplace(key, parsed.rows[i]).second) detail::ThrowDuplicateKey(Table::Name, key, i);
    }
  }

  // Loads `json` into a fresh table that takes the place of this one only when the whole text
  // has loaded; on a failure the table stays exactly as it was and the error propagates.
  static void ReplaceFromJson(std::string_view json) {
    Store previous = std::move(Data());
    Data() = Store{};
    try {
      LoadFromJson(json);
    } catch (...) {
      Data() = std::move(previous);
      throw;
    }
  }

 private:
  struct Store {
    detail::KeyMap<Key, RowPtr> _dic;
    std::vector<RowPtr> _list;
  };
  struct Parsed {
    std::vector<RowPtr> rows;
    std::vector<bool> hasKey;
    static void Consume(void* context, detail::RowSource& source) {
      auto& self = *static_cast<Parsed*>(context);
      auto row = std::make_shared<Row>();
      self.hasKey.push_back(Table::ReadRow(source, *row));
      self.rows.push_back(std::move(row));
    }
  };
  static Store& Data() {
    static Store store;
    return store;
  }
};

}  // namespace tavoril::TBL
