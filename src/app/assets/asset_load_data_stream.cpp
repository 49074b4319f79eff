/*
 * Reads and writes the asset path database as a binary stream of typed records. Reading has two
 * stages: `Read` gathers objects by id without following references, then `Resolve` walks from the
 * root through the list and its array to the entries. The split is needed because a reference may
 * come before its object, as it does in the writer's own output. Faults found in the stream end in
 * `Fail`, which throws, so a partly read database is never returned. The writer emits one fixed
 * layout with ids assigned in advance.
 */
#include "app/assets/asset_load_data_stream.h"

#include <fmt/format.h>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <variant>

namespace tavoril {

namespace {

enum Record : uint8_t {
  SerializedStreamHeader = 0,
  ClassWithId = 1,
  SystemClassWithMembersAndTypes = 4,
  ClassWithMembersAndTypes = 5,
  BinaryObjectString = 6,
  BinaryArray = 7,
  MemberReference = 9,
  ObjectNull = 10,
  MessageEnd = 11,
  BinaryLibrary = 12,
  ObjectNullMultiple256 = 13,
  ObjectNullMultiple = 14,
  ArraySingleObject = 16,
};
enum BinaryType : uint8_t { Primitive = 0, String = 1, Object = 2, SystemClass = 3, Class = 4, ObjectArray = 5, StringArray = 6, PrimitiveArray = 7 };
constexpr uint8_t kInt32 = 8;

constexpr std::string_view kRootClass = "AssetLoadData";
constexpr std::string_view kEntryClass = "AssetPathData";
constexpr std::string_view kListClassPrefix = "System.Collections.Generic.List`1[[AssetPathData";
constexpr std::string_view kListClass =
    "System.Collections.Generic.List`1[[AssetPathData, Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null]]";
constexpr std::string_view kLibrary = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
constexpr int kMaxDepth = 8;

// `number` is the integer itself for `Int` and an object id for `Ref`; for `Null` it has no
// meaning.
struct Value {
  enum Kind { Null, Int, Ref } kind = Null;
  int32_t number = 0;
};

// `members` and `types` run in parallel and have equal length. One shape is shared by the objects
// whose records reuse its description.
struct ClassShape {
  std::string name;
  std::vector<std::string> members;
  std::vector<uint8_t> types;
};
// `values[i]` belongs to `shape->members[i]`; `Member` relies on this order.
struct ClassObject {
  std::shared_ptr<const ClassShape> shape;
  std::vector<Value> values;
};
// `length` counts null slots too, so it may exceed the number of `items`: five entries and three
// nulls give a length of 8 and 5 items.
struct ArrayObject {
  int32_t length = 0;
  std::map<int32_t, Value> items;  // null slots are left out, so a long run of them costs nothing
};
using StoredObject = std::variant<ClassObject, ArrayObject, std::string>;

// Holds a view, not a copy, so the bytes must outlive the call to `Read`. The position and the
// tables belong to one stream; use a new reader for the next.
class StreamReader {
 public:
  explicit StreamReader(std::string_view bytes) : bytes_(bytes) {}

  AssetLoadData Read() {
    if (U8() != SerializedStreamHeader) Fail("the stream does not begin with its header");
    int32_t root = I32();
    I32();  // header id, not used
    int32_t major = I32(), minor = I32();
    if (major != 1 || minor != 0) Fail(fmt::format("format version {}.{} is not read", major, minor));
    while (true) {
      uint8_t kind = U8();
      // The end mark and library records are accepted only at this level. Inside a class or an
      // array they fall to the default case of `ReadObjectRecord` and fail.
      if (kind == MessageEnd) break;
      if (kind == BinaryLibrary) {
        ReadLibrary();
        continue;
      }
      ReadObjectRecord(kind, 0);
    }
    if (pos_ != bytes_.size()) Fail("bytes follow the end of the stream");
    return Resolve(root);
  }

 private:
  [[noreturn]] void Fail(const std::string& what) const {
    throw AssetStreamError(fmt::format("asset path stream, offset {}: {}", pos_, what));
  }
  size_t Left() const { return bytes_.size() - pos_; }
  void Need(size_t n) const {
    // Compares with what is left instead of adding to `pos_`, so a huge `n` cannot wrap around.
    // `pos_` never passes the end because reads call this first.
    if (n > Left()) Fail(fmt::format("{} bytes needed, {} left", n, Left()));
  }
  uint8_t U8() {
    Need(1);
    return static_cast<uint8_t>(bytes_[pos_++]);
  }
  int32_t I32() {
    Need(4);
    uint32_t v = 0;
    // Low byte first and independent of the host's byte order: 05 01 00 00 gives 5 + 256 = 261.
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<uint8_t>(bytes_[pos_++])) << (8 * i);
    return static_cast<int32_t>(v);
  }
  int32_t Count(const char* what) {
    int32_t n = I32();
    if (n < 0) Fail(fmt::format("negative {}", what));
    return n;
  }
  // The length comes in groups of seven bits, lowest first, with the high bit set while more
  // follow. AC 02 is 44 + (2 << 7) = 300.
  std::string Text() {
    uint32_t length = 0;
    for (int i = 0;; ++i) {
      if (i == 5) Fail("a text length runs over five bytes");
      uint8_t b = U8();
      length |= static_cast<uint32_t>(b & 0x7f) << (7 * i);
      if (!(b & 0x80)) break;
    }
    if (length > static_cast<uint32_t>(INT32_MAX)) Fail("a text length beyond the format's range");
    // Must precede `substr`, which would quietly return a shorter text when the stream is cut off.
    Need(length);
    std::string s(bytes_.substr(pos_, length));
    pos_ += length;
    return s;
  }

  void ReadLibrary() {
    int32_t id = I32();
    Text();
    libraries_.insert(id);
  }

  // Ids are nonzero and unique; `emplace` leaves the first object in place and the duplicate is
  // reported. An object is stored after its values are read, so objects written inside it are
  // stored before it.
  void Store(int32_t id, StoredObject object) {
    if (id == 0) Fail("an object id of 0");
    if (!objects_.emplace(id, std::move(object)).second) Fail(fmt::format("object id {} appears twice", id));
  }

  std::shared_ptr<const ClassShape> ReadShape(bool withLibrary) {
    auto shape = std::make_shared<ClassShape>();
    shape->name = Text();
    // The list is matched by prefix, so the assembly details after the entry's name may vary; the
    // other two names must match exactly.
    if (shape->name != kRootClass && shape->name != kEntryClass && !shape->name.starts_with(kListClassPrefix))
      Fail("the class " + shape->name + " is not part of an asset path database");
    int32_t count = Count("member count");
    // A member name takes at least one byte, so a larger count cannot be true and is refused
    // before the loop starts growing the vectors.
    if (static_cast<size_t>(count) > Left()) Fail("more members than bytes left");
    for (int32_t i = 0; i < count; ++i) shape->members.push_back(Text());
    Need(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) shape->types.push_back(U8());
    // A second loop is needed because the stream lists the type bytes together first and only then
    // the extra data of those types that have any. Skipping a type's extra data would shift
    // everything read after it.
    for (uint8_t type : shape->types) {
      switch (type) {
        case Primitive:
          // Since only Int32 passes here, `ReadClassValues` can read each primitive with `I32` and
          // needs no record of the primitive's type.
          if (U8() != kInt32) Fail("a primitive member other than Int32");
          break;
        case String:
        case Object:
        case ObjectArray:
        case StringArray:
          break;
        case SystemClass:
          Text();
          break;
        case Class:
          Text();
          I32();
          break;
        default:
          Fail(fmt::format("member type {} is not read", type));
      }
    }
    // The library record must have come earlier in the stream. System classes carry no library id,
    // so for them nothing may be read here.
    if (withLibrary && !libraries_.count(I32())) Fail("a class of an unknown library");
    return shape;
  }

  // One class record's id and member values, after its description.
  void ReadClassValues(int32_t id, std::shared_ptr<const ClassShape> shape, int depth) {
    ClassObject object{shape, {}};
    // A primitive is stored bare, without a record byte in front; the other member types arrive as
    // a full record.
    for (uint8_t type : shape->types) object.values.push_back(type == Primitive ? Value{Value::Int, I32()} : ReadValue(depth + 1));
    Store(id, std::move(object));
  }

  // A record standing for a value: null, a reference, or an object written in place.
  Value ReadValue(int depth) {
    uint8_t kind = U8();
    if (kind == ObjectNull) return {};
    if (kind == MemberReference) return {Value::Ref, I32()};
    // An object written in place yields a reference to its id, so `Resolve` treats it just like
    // one stored elsewhere.
    return {Value::Ref, ReadObjectRecord(kind, depth)};
  }

  int32_t ReadObjectRecord(uint8_t kind, int depth) {
    // Bounds the recursion through `ReadValue`. A top-level record has depth 0, so eight levels
    // below it are read and a ninth fails.
    if (depth > kMaxDepth) Fail("objects nested too deep");
    switch (kind) {
      case ClassWithMembersAndTypes:
      case SystemClassWithMembersAndTypes: {
        int32_t id = I32();
        auto shape = ReadShape(kind == ClassWithMembersAndTypes);
        // Filed under the id of the object that brought the description, and before its values are
        // read, so a nested record may already reuse it.
        shapes_[id] = shape;
        ReadClassValues(id, shape, depth);
        return id;
      }
      case ClassWithId: {
        int32_t id = I32();
        // The first number is the new object's id, the second the id of the object whose record
        // held the description. Records of this kind add nothing to `shapes_`, so later ones must
        // name that describing object too.
        auto it = shapes_.find(I32());
        if (it == shapes_.end()) Fail("a class record refers to a description not yet read");
        ReadClassValues(id, it->second, depth);
        return id;
      }
      case BinaryObjectString: {
        int32_t id = I32();
        Store(id, Text());
        return id;
      }
      case BinaryArray: {
        int32_t id = I32();
        if (U8() != 0) Fail("only single-dimension arrays are read");
        if (I32() != 1) Fail("an array of a rank other than 1");
        int32_t length = Count("array length");
        uint8_t type = U8();
        // The declared element class is read only to move past it; `Resolve` checks the class of
        // each entry it uses.
        if (type == Class) {
          Text();
          I32();
        } else if (type == SystemClass) {
          Text();
        } else if (type != Object && type != String) {
          Fail(fmt::format("arrays of member type {} are not read", type));
        }
        ReadItems(id, length, depth);
        return id;
      }
      case ArraySingleObject: {
        int32_t id = I32();
        ReadItems(id, Count("array length"), depth);
        return id;
      }
      default:
        Fail(fmt::format("record kind {} is not read here", kind));
    }
  }

  void ReadItems(int32_t id, int32_t length, int depth) {
    ArrayObject array{length, {}};
    for (int32_t i = 0; i < length;) {
      Need(1);
      // Peeks without advancing, because `ReadValue` reads the kind byte itself; only the null
      // runs, handled here, step over it.
      uint8_t kind = static_cast<uint8_t>(bytes_[pos_]);
      if (kind == ObjectNullMultiple256 || kind == ObjectNullMultiple) {
        ++pos_;
        int32_t nulls = kind == ObjectNullMultiple256 ? U8() : Count("null run");
        // Comparing with the slots left avoids overflowing `i`. In an array of 8 with five entries
        // read, a run of 3 fits and a run of 4 fails.
        if (nulls > length - i) Fail("a run of nulls beyond the array's end");
        i += nulls;
        continue;
      }
      Value v = ReadValue(depth + 1);
      // A single null is not stored but still takes up its index, so later items keep their
      // positions.
      if (v.kind != Value::Null) array.items[i] = v;
      ++i;
    }
    Store(id, std::move(array));
  }

  // Fails on a null or an integer, on an unknown id and on an object of another type. The result
  // refers into `objects_`, which no longer changes once `Resolve` runs.
  template <typename T>
  const T& Get(const Value& v, const char* what) const {
    if (v.kind != Value::Ref) Fail(fmt::format("{} is not an object", what));
    auto it = objects_.find(v.number);
    if (it == objects_.end()) Fail(fmt::format("{} refers to the missing object {}", what, v.number));
    const T* t = std::get_if<T>(&it->second);
    if (!t) Fail(fmt::format("{} refers to an object of another sort", what));
    return *t;
  }
  const ClassObject& GetClass(const Value& v, const char* what, auto&& nameOk) const {
    const auto& c = Get<ClassObject>(v, what);
    if (!nameOk(c.shape->name)) Fail(fmt::format("{} is a {}", what, c.shape->name));
    return c;
  }
  const Value& Member(const ClassObject& c, std::string_view name) const {
    for (size_t i = 0; i < c.shape->members.size(); ++i)
      if (c.shape->members[i] == name) return c.values[i];
    Fail(fmt::format("{} lacks the member {}", c.shape->name, name));
  }
  int32_t IntMember(const ClassObject& c, std::string_view name) const {
    const Value& v = Member(c, name);
    if (v.kind != Value::Int) Fail(fmt::format("{}.{} is not an Int32", c.shape->name, name));
    return v.number;
  }

  // Looks members up by name, so their order is free and extra ones, such as the list's
  // `_version`, are ignored.
  AssetLoadData Resolve(int32_t rootId) const {
    const auto& root = GetClass({Value::Ref, rootId}, "the root", [](const std::string& n) { return n == kRootClass; });
    const auto& list = GetClass(Member(root, "AssetPathDataList"), "AssetPathDataList",
                                [](const std::string& n) { return n.starts_with(kListClassPrefix); });
    int32_t size = IntMember(list, "_size");
    AssetLoadData data;
    const Value& itemsRef = Member(list, "_items");
    if (itemsRef.kind == Value::Null) {
      if (size != 0) Fail("a list without items has a size");
      return data;
    }
    const auto& items = Get<ArrayObject>(itemsRef, "_items");
    // The array may be longer than the list, as its spare slots are nulls, but never shorter.
    if (size < 0 || size > items.length) Fail("the list's size exceeds its items");
    // Stops early when there are fewer non-null items than entries, say a size of 5 with 4 items.
    // Equal totals can still hide a gap among the first slots, which the lookup in the loop
    // catches.
    if (static_cast<size_t>(size) > items.items.size()) Fail("the list holds null entries");
    for (int32_t i = 0; i < size; ++i) {
      auto it = items.items.find(i);
      if (it == items.items.end()) Fail(fmt::format("list entry {} is null", i));
      const auto& e = GetClass(it->second, "a list entry", [](const std::string& n) { return n == kEntryClass; });
      AssetPathData d;
      d.RootPathIDX = IntMember(e, "RootPathIDX");
      d.BundlePathLen = IntMember(e, "BundlePathLen");
      d.FullPathWithExt = Get<std::string>(Member(e, "FullPathWithExt"), "FullPathWithExt");
      d._ExtIDX = IntMember(e, "_ExtIDX");
      const Value& name = Member(e, "_PerfectBundleName");
      // This is the one text that may be null; the entry then keeps no name and `BundleName`
      // derives it on first use. A null `FullPathWithExt` fails in `Get`.
      if (name.kind != Value::Null) d._PerfectBundleName = Get<std::string>(name, "_PerfectBundleName");
      data.AssetPathDataList.push_back(std::move(d));
    }
    return data;
  }

  std::string_view bytes_;
  size_t pos_ = 0;
  std::set<int32_t> libraries_;
  std::map<int32_t, std::shared_ptr<const ClassShape>> shapes_;
  std::map<int32_t, StoredObject> objects_;
};

// For one stream only: `strings_` keeps the ids handed out in it, and `Write` moves `out_` away.
class StreamWriter {
 public:
  std::string Write(const AssetLoadData& data, std::string_view rootClassName) {
    const auto& list = data.GetAssetPathDataList();
    int32_t n = static_cast<int32_t>(list.size());
    // Doubles from 4 until the list fits: 5 entries give 8 slots, and an empty list still gets 4.
    int32_t capacity = 4;
    while (capacity < n) capacity *= 2;
    // Ids 1 to 4 are the root, the library, the list and its array; entries take 5 to 4 + n. Texts
    // are numbered from here on, so with two entries the first text is 7.
    nextId_ = 5 + n;

    U8(SerializedStreamHeader);
    I32(1);
    I32(-1);
    I32(1);
    I32(0);
    U8(BinaryLibrary);
    I32(2);
    Text(kLibrary);

    U8(ClassWithMembersAndTypes);
    I32(1);
    Text(rootClassName);
    I32(1);
    Text("AssetPathDataList");
    U8(Class);
    Text(kListClass);
    // The library id for the member's class, followed by the one for the root class itself.
    I32(2);
    I32(2);
    U8(MemberReference);
    I32(3);

    // A system class record ends without a library id, which is why `ReadShape` is told not to
    // expect one.
    U8(SystemClassWithMembersAndTypes);
    I32(3);
    Text(kListClass);
    I32(3);
    Text("_items");
    Text("_size");
    Text("_version");
    U8(Class);
    U8(Primitive);
    U8(Primitive);
    // Extra data in the order of the types above: class name and library for `_items`, then one
    // code for each of the two primitives.
    Text("AssetPathData[]");
    I32(2);
    U8(kInt32);
    U8(kInt32);
    U8(MemberReference);
    I32(4);
    // The values of `_size` and `_version`; the reader uses only the first.
    I32(n);
    I32(n);

    U8(BinaryArray);
    I32(4);
    U8(0);
    I32(1);
    I32(capacity);
    U8(Class);
    Text(kEntryClass);
    I32(2);
    // Points ahead to entries written further down, so their ids there must be the same 5 + i.
    for (int32_t i = 0; i < n; ++i) {
      U8(MemberReference);
      I32(5 + i);
    }
    if (int32_t nulls = capacity - n; nulls > 0) {
      // The short form holds its count in one byte, up to 255. With 257 entries, 255 slots of 512
      // stay empty and it still fits; 513 entries leave 511 of 1024 and need the long form. A full
      // array gets no null record.
      if (nulls < 256) {
        U8(ObjectNullMultiple256);
        U8(static_cast<uint8_t>(nulls));
      } else {
        U8(ObjectNullMultiple);
        I32(nulls);
      }
    }

    for (int32_t i = 0; i < n; ++i) {
      const AssetPathData& d = list[static_cast<size_t>(i)];
      // Only the first entry carries the class description; the later ones give their own id and
      // refer to object 5.
      if (i == 0) {
        U8(ClassWithMembersAndTypes);
        I32(5);
        Text(kEntryClass);
        I32(5);
        for (auto m : {"RootPathIDX", "BundlePathLen", "FullPathWithExt", "_ExtIDX", "_PerfectBundleName"}) Text(m);
        // `String` needs its qualifier because the writer's method of that name hides the
        // enumerator inside this class.
        for (BinaryType t : {Primitive, Primitive, BinaryType::String, Primitive, BinaryType::String}) U8(t);
        U8(kInt32);
        U8(kInt32);
        U8(kInt32);
        I32(2);
      } else {
        U8(ClassWithId);
        I32(5 + i);
        I32(5);
      }
      I32(d.RootPathIDX);
      I32(d.BundlePathLen);
      String(d.FullPathWithExt);
      I32(d._ExtIDX);
      if (d._PerfectBundleName)
        String(*d._PerfectBundleName);
      else
        U8(ObjectNull);
    }
    U8(MessageEnd);
    return std::move(out_);
  }

 private:
  void U8(uint8_t v) { out_.push_back(static_cast<char>(v)); }
  void I32(int32_t v) {
    auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) out_.push_back(static_cast<char>((u >> (8 * i)) & 0xff));
  }
  void Text(std::string_view s) {
    auto length = static_cast<uint32_t>(s.size());
    // The body runs at least once, so an empty text still writes its length byte of 0.
    do {
      uint8_t b = length & 0x7f;
      length >>= 7;
      U8(length ? (b | 0x80) : b);
    } while (length);
    out_ += s;
  }
  // A text met before is written as a reference to its first occurrence.
  void String(const std::string& s) {
    if (auto it = strings_.find(s); it != strings_.end()) {
      U8(MemberReference);
      I32(it->second);
      return;
    }
    // An id is used up only for a text's first occurrence, so it matches the object record written
    // just below.
    int32_t id = nextId_++;
    strings_[s] = id;
    U8(BinaryObjectString);
    I32(id);
    Text(s);
  }

  std::string out_;
  int32_t nextId_ = 0;
  std::map<std::string, int32_t> strings_;
};

}  // namespace

AssetLoadData ReadAssetLoadData(std::string_view bytes) { return StreamReader(bytes).Read(); }

std::string WriteAssetLoadData(const AssetLoadData& data, std::string_view rootClassName) {
  return StreamWriter().Write(data, rootClassName);
}

}  // namespace tavoril
