// Build-time generator: turns the table catalogue into the C++ row types, table types and readers.
//
//   tavoril_table_gen CATALOGUE OUTDIR
//
// writes OUTDIR/tbl.h and OUTDIR/tbl.cpp, each only when its content changed, so an unchanged
// catalogue rebuilds nothing.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct EnumMember {
  std::string name;
  long value;
};
struct EnumDef {
  std::string name;
  std::vector<EnumMember> members;
};
struct Field {
  std::string name;
  std::string type;
};
struct TableDef {
  std::string name;
  bool loaded = true;
  std::vector<Field> fields;
};
struct Catalogue {
  std::vector<EnumDef> enums;
  std::vector<TableDef> tables;
};

[[noreturn]] void Fail(int line, const std::string& what) {
  throw std::runtime_error("catalogue line " + std::to_string(line) + ": " + what);
}

std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return "";
  size_t e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

bool IsIdentifier(const std::string& s) {
  if (s.empty() || std::isdigit(static_cast<unsigned char>(s[0]))) return false;
  for (char c : s)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  return true;
}

std::vector<std::string> Words(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// How each field type of the catalogue is declared; any other type names an enumeration.
struct FieldKind {
  const char* cpp;          // the C++ type
  const char* fieldType;    // its FieldType member
  const char* initialiser;  // what makes it empty
};
const std::map<std::string, FieldKind> kFieldKinds = {
    {"int32", {"int32_t", "Int32", " = 0"}},
    {"real32", {"float", "Real32", " = 0"}},
    {"text", {"Text", "Text", ""}},
    {"flag", {"bool", "Flag", " = false"}},
    {"int32list", {"IntList", "Int32List", ""}},
};
const FieldKind kEnumKind = {nullptr, "Enum", "{}"};

const FieldKind& KindOf(const std::string& type) {
  auto it = kFieldKinds.find(type);
  return it == kFieldKinds.end() ? kEnumKind : it->second;
}
std::string CppType(const std::string& type) { return KindOf(type).cpp ? KindOf(type).cpp : type; }

Catalogue Parse(const std::string& text) {
  Catalogue cat;
  std::set<std::string> enumNames, tableNames;
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  TableDef* table = nullptr;
  EnumDef* openEnum = nullptr;  // an enum whose member list goes on to the next line

  auto addMembers = [&](const std::string& list, int line) {
    std::istringstream items(list);
    for (std::string item; std::getline(items, item, ',');) {
      auto w = Words(item);
      if (w.empty()) continue;
      if (w.size() != 2 || !IsIdentifier(w[0])) Fail(line, "enum member must be 'Name value': " + item);
      char* end = nullptr;
      long v = std::strtol(w[1].c_str(), &end, 10);
      if (*end != '\0') Fail(line, "enum value is not an integer: " + w[1]);
      for (auto& m : openEnum->members)
        if (m.name == w[0]) Fail(line, "duplicate enum member " + w[0]);
      openEnum->members.push_back({w[0], v});
    }
  };

  while (std::getline(in, raw)) {
    ++lineNo;
    std::string line = raw.substr(0, raw.find('#'));
    std::string t = Trim(line);
    if (t.empty()) continue;
    bool continues = t.back() == ',';
    if (openEnum) {
      addMembers(t, lineNo);
      if (!continues) openEnum = nullptr;
      continue;
    }
    bool indented = line[0] == ' ' || line[0] == '\t';
    if (!indented && t.rfind("enum ", 0) == 0) {
      size_t colon = t.find(':');
      if (colon == std::string::npos) Fail(lineNo, "enum needs ':' before its members");
      std::string name = Trim(t.substr(5, colon - 5));
      if (!IsIdentifier(name) || name.rfind("E_", 0) != 0) Fail(lineNo, "enum names begin with E_: " + name);
      if (!enumNames.insert(name).second) Fail(lineNo, "duplicate enum " + name);
      cat.enums.push_back({name, {}});
      openEnum = &cat.enums.back();
      addMembers(t.substr(colon + 1), lineNo);
      if (!continues) openEnum = nullptr;
      table = nullptr;
    } else if (!indented && t.rfind("table ", 0) == 0) {
      auto w = Words(t);
      if (w.size() < 2 || w.size() > 3 || !IsIdentifier(w[1])) Fail(lineNo, "table NAME [unloaded]");
      if (w.size() == 3 && w[2] != "unloaded") Fail(lineNo, "unknown table option " + w[2]);
      if (!tableNames.insert(w[1]).second) Fail(lineNo, "duplicate table " + w[1]);
      cat.tables.push_back({w[1], w.size() == 2, {}});
      table = &cat.tables.back();
    } else if (indented && table) {
      auto w = Words(t);
      if (w.size() != 2 || !IsIdentifier(w[0])) Fail(lineNo, "field must be 'Name type'");
      if (!kFieldKinds.count(w[1]) && !enumNames.count(w[1])) Fail(lineNo, "unknown field type " + w[1]);
      for (auto& f : table->fields)
        if (f.name == w[0]) Fail(lineNo, "duplicate field " + w[0] + " in " + table->name);
      if (table->fields.empty() && w[1] != "int32" && w[1] != "text")
        Fail(lineNo, "the key (first field) of " + table->name + " must be int32 or text");
      table->fields.push_back({w[0], w[1]});
    } else {
      Fail(lineNo, "expected 'enum', 'table' or an indented field");
    }
  }
  if (openEnum) Fail(lineNo, "enum " + openEnum->name + " ends with ','");
  for (auto& e : cat.enums)
    if (e.members.empty()) throw std::runtime_error("enum " + e.name + " has no members");
  for (auto& tb : cat.tables)
    if (tb.fields.empty()) throw std::runtime_error("table " + tb.name + " has no fields");
  return cat;
}

const char* kBanner = "// Generated from src/data/catalogue.txt by tavoril_table_gen. Do not edit.\n";

std::string Header(const Catalogue& cat) {
  std::ostringstream o;
  o << kBanner << "#pragma once\n"
    << "#include <array>\n#include <cstdint>\n#include <optional>\n#include <string>\n#include "
       "<string_view>\n"
    << "#include <type_traits>\n#include <vector>\n\n"
    << "#include \"data/table_store.h\"\n\n"
    << "namespace tavoril::TBL {\n\n";
  for (auto& e : cat.enums) {
    o << "enum class " << e.name << " : int32_t {\n";
    for (auto& m : e.members) o << "  " << m.name << " = " << m.value << ",\n";
    o << "};\n\n";
  }
  for (auto& t : cat.tables) {
    o << "struct " << t.name << " {\n";
    for (auto& f : t.fields)
      o << "  " << CppType(f.type) << " " << f.name << KindOf(f.type).initialiser << ";\n";
    o << "\n  bool operator==(const " << t.name << "&) const = default;\n";
    o << "};\n\n";
    const Field& key = t.fields.front();
    std::string keyType = key.type == "text" ? "Text" : "int32_t";
    o << "class " << t.name << "_TABLE : public TableStore<" << t.name << "_TABLE, " << t.name << ", "
      << keyType << "> {\n"
      << " public:\n"
      << "  static constexpr std::string_view Name = \"" << t.name << "\";\n"
      << "  static constexpr bool LoadedByClient = " << (t.loaded ? "true" : "false") << ";\n"
      << "  static constexpr std::array<std::string_view, " << t.fields.size() << "> FieldNames = {";
    for (size_t i = 0; i < t.fields.size(); ++i) o << (i ? ", " : "") << "\"" << t.fields[i].name << "\"";
    o << "};\n"
      << "  static constexpr std::array<FieldType, " << t.fields.size() << "> FieldTypes = {";
    for (size_t i = 0; i < t.fields.size(); ++i)
      o << (i ? ", " : "") << "FieldType::" << KindOf(t.fields[i].type).fieldType;
    o << "};\n"
      << "  static const " << keyType << "& KeyOf(const " << t.name << "& row) { return row." << key.name
      << "; }\n"
      << "  // Fills `row` from one row object; true when the key member held a value.\n"
      << "  static bool ReadRow(detail::RowSource& source, " << t.name << "& row);\n"
      << "};\n\n";
  }
  o << "// Every table type, in catalogue order, for code that treats all tables alike (tests, tools).\n"
    << "template <typename F>\n"
    << "void ForEachTable(F&& f) {\n";
  for (auto& t : cat.tables) o << "  f(std::type_identity<" << t.name << "_TABLE>{});\n";
  o << "}\n\n"
    << "inline constexpr int kTableCount = " << cat.tables.size() << ";\n\n"
    << "}  // namespace tavoril::TBL\n";
  return o.str();
}

std::string Source(const Catalogue& cat) {
  std::ostringstream o;
  o << kBanner << "#include \"data/tbl.h\"\n\n"
    << "#include \"data/table_reader.h\"\n\n"
    << "namespace tavoril::TBL {\n\n";
  for (auto& t : cat.tables) {
    o << "bool " << t.name << "_TABLE::ReadRow(detail::RowSource& source, " << t.name << "& row) {\n"
      << "  constexpr auto& kNames = FieldNames;\n"
      << "  bool hasKey = false;\n"
      << "  source.ForEachField(kNames, [&](size_t index, detail::JsonValue& value) {\n"
      << "    switch (index) {\n";
    for (size_t i = 0; i < t.fields.size(); ++i) {
      o << "      case " << i << ": ";
      if (i == 0) o << "hasKey = ";
      o << "source.Read(value, row." << t.fields[i].name << ", kNames[" << i << "]); break;\n";
    }
    o << "    }\n"
      << "  });\n"
      << "  return hasKey;\n"
      << "}\n\n";
  }
  o << "}  // namespace tavoril::TBL\n";
  return o.str();
}

void WriteIfChanged(const std::filesystem::path& path, const std::string& content) {
  {
    std::ifstream in(path, std::ios::binary);
    if (in) {
      std::ostringstream old;
      old << in.rdbuf();
      if (old.str() == content) return;
    }
  }
  std::filesystem::path tmp = path;
  tmp += ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << content;
    if (!out) throw std::runtime_error("cannot write " + tmp.string());
  }
  std::filesystem::rename(tmp, path);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: tavoril_table_gen CATALOGUE OUTDIR\n";
    return 2;
  }
  try {
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) throw std::runtime_error(std::string("cannot read ") + argv[1]);
    std::ostringstream text;
    text << in.rdbuf();
    Catalogue cat = Parse(text.str());
    std::filesystem::path out = argv[2];
    std::filesystem::create_directories(out);
    WriteIfChanged(out / "tbl.h", Header(cat));
    WriteIfChanged(out / "tbl.cpp", Source(cat));
  } catch (const std::exception& e) {
    std::cerr << "tavoril_table_gen: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
