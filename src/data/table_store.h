#pragma once
// The pattern every static table follows: the rows of one JSON text (an array of row objects),
// kept in load order and by key. Each table type is one process-wide store, used on the main
// thread only; rows are shared by every caller and read-only once loaded.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "data/key_map.h"
#include "data/row_fields.h"

namespace tavoril::TBL {

// A table text that could not be loaded. Names the table, so that the caller can say which.
class TableLoadError : public std::runtime_error {
 public:
  TableLoadError(std::string_view table, const std::string& what);
  const std::string& Table() const { return table_; }

 private:
  std::string table_;
};

// The kinds of field a row has, as the catalogue names them: int32, real32, text, flag,
// int32list and the E_ enumerations.
enum class FieldType { Int32, Real32, Text, Flag, Int32List, Enum };

namespace detail {

class RowSource;  // one row object of a table text (data/table_reader.h)

struct RowSink {
  void* context;
  void (*consume)(void* context, RowSource& source);
  RowArena* arena;  // where the rows' texts and lists go
};

// The members a read passed over in development mode, to be logged when its rows are stored.
struct SkippedMembers {
  size_t count = 0;
  std::string first;  // why the first one was
};

// Walks the array of row objects in `json`, handing each to `sink` in text order. Throws
// TableLoadError when the text is not an array of row objects. A member whose value does not
// convert fails the text too, except in the development mode of JsonWrapper, which skips it
// (leaving the field empty) and reports it in the result. Safe on any thread.
SkippedMembers ReadRowObjects(std::string_view json, std::string_view table, RowSink sink);
void LogSkipped(std::string_view table, const SkippedMembers& skipped);

[[noreturn]] void ThrowDuplicateKey(std::string_view table, int32_t key, size_t index);
[[noreturn]] void ThrowDuplicateKey(std::string_view table, std::string_view key, size_t index);
[[noreturn]] void ThrowMissingKey(std::string_view table, size_t index);

}  // namespace detail

// One table text read on its own into rows held aside, by any thread; nothing shared changes.
class StagedTable {
 public:
  virtual ~StagedTable() = default;
  // On the tables' thread: the staged rows take the table's place (what Clear then LoadFromJson
  // would leave), then the error that load met, if any, is thrown. The rows they replace are
  // released when this object is destroyed, on any thread.
  virtual void Install() = 0;
};

// One step of a catalogue load: a table and its text, which must outlive the load.
struct CatalogueStep {
  std::unique_ptr<StagedTable> (*stage)(std::string_view text);
  std::string_view text;

  template <typename Table>
  static CatalogueStep Of(std::string_view text) {
    return {&Table::Stage, text};
  }
};

// Does Clear then LoadFromJson for each step in order, with the texts read on this thread and up
// to `workers` more (none: all on this one, one step after another), which free the rows they
// replace once every text is read; this thread stores the tables in step order. The first step
// that fails throws its error; the steps before it are loaded, its table is left as its own load
// left it, and the later tables are untouched.
void LoadCatalogue(std::span<const CatalogueStep> steps, unsigned workers);

// `Table` supplies Name, KeyOf(row) and ReadRow(source, row); this supplies the five operations.
template <typename Table, typename Row, typename Key>
class TableStore {
 public:
  using RowPtr = std::shared_ptr<const Row>;
  using KeyArg = std::conditional_t<std::is_same_v<Key, Text>, std::string_view, Key>;

  // A new list of every row in load order; changing it leaves the table as it is.
  static std::vector<RowPtr> Rows() { return Data()._list; }
  // The table's own list; its size tells whether the table has been loaded.
  static const std::vector<RowPtr>& RowsRef() { return Data()._list; }

  // The row whose key equals `key`, or none.
  static RowPtr FindById(KeyArg key) {
    auto& data = Data();
    const auto* position = data._dic.Find(key);
    return position ? data._list[*position] : nullptr;
  }

  static void Clear() {
    Data()._dic = {};
    Data()._list.clear();
  }

  // Adds the rows of one table text behind those already loaded. A text that fails to convert
  // leaves the table as it was. A duplicate (or, for a text key, absent) key fails after every
  // row has joined the list, with the map holding the rows in front of the offending one.
  static void LoadFromJson(std::string_view json) {
    detail::SkippedMembers skipped;
    auto block = ReadBlock(json, skipped);
    detail::LogSkipped(Table::Name, skipped);
    Append(Data(), std::move(block));
  }

  // Reads `json` into a fresh table held aside; safe on any thread. A failure is kept, not thrown.
  static std::unique_ptr<StagedTable> Stage(std::string_view json) {
    auto staged = std::make_unique<Staged>();
    try {
      auto block = ReadBlock(json, staged->skipped);
      Append(staged->store, std::move(block));
    } catch (...) {
      staged->error = std::current_exception();
    }
    return staged;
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
    std::conditional_t<std::is_same_v<Key, Text>, detail::TextKeyMap, detail::IntKeyMap>
        _dic;  // key to position in _list; text keys point into the rows, which _list holds
    std::vector<RowPtr> _list;
  };
  struct Staged final : StagedTable {
    Store store;
    detail::SkippedMembers skipped;
    std::exception_ptr error;
    void Install() override {
      detail::LogSkipped(Table::Name, skipped);
      std::swap(Data(), store);  // the rows replaced go with this object, wherever it is destroyed
      if (error) std::rethrow_exception(error);
    }
  };
  // No row object is shorter than its members' names with quotes, colons and one-byte values, so
  // this bounds the row count of a text whose rows give every member.
  static constexpr size_t kMinRowBytes = [] {
    size_t n = 2;
    for (auto name : Table::FieldNames) n += name.size() + 6;
    return n;
  }();
  // The rows of one text live together, their texts and lists in the block's arena; each row
  // handed out shares the block, so a row that a caller holds stays valid after a Clear or a reload.
  struct Block {
    explicit Block(size_t textBytes) : arena(textBytes / 2) {}  // values are rarely most of a text
    detail::RowArena arena;  // before the rows, which point into it
    std::vector<Row> rows;
    std::vector<bool> hasKey;  // text keys only: whether the row gave its key
    static void Consume(void* context, detail::RowSource& source) {
      auto& self = *static_cast<Block*>(context);
      bool hasKey = Table::ReadRow(source, self.rows.emplace_back());
      if constexpr (std::is_same_v<Key, Text>) self.hasKey.push_back(hasKey);
    }
  };
  static std::shared_ptr<Block> ReadBlock(std::string_view json, detail::SkippedMembers& skipped) {
    auto block = std::make_shared<Block>(json.size());
    block->rows.reserve(json.size() / kMinRowBytes + 1);
    skipped = detail::ReadRowObjects(json, Table::Name, {block.get(), &Block::Consume, &block->arena});
    if (block->rows.capacity() > 4 * block->rows.size()) block->rows.shrink_to_fit();  // long values
    return block;
  }
  // Every row joins the list before the keys are mapped, so a bad key leaves them all listed.
  static void Append(Store& data, std::shared_ptr<Block> block) {
    const size_t first = data._list.size();
    data._list.reserve(first + block->rows.size());
    for (const Row& row : block->rows) data._list.emplace_back(block, &row);
    data._dic.Reserve(data._dic.Size() + block->rows.size());
    for (size_t i = 0; i < block->rows.size(); ++i) {
      const auto& key = Table::KeyOf(block->rows[i]);
      if constexpr (std::is_same_v<Key, Text>) {
        if (!block->hasKey[i]) detail::ThrowMissingKey(Table::Name, i);
      }
      if (!data._dic.Emplace(key, first + i)) detail::ThrowDuplicateKey(Table::Name, key, i);
    }
  }
  static Store& Data() {
    static Store store;
    return store;
  }
};

}  // namespace tavoril::TBL
