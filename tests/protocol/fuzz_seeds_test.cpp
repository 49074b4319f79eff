// The seed corpus of the protocol fuzz target is made from the schema: fully set tables, an
// empty table, a cut buffer and an unlisted id. Run with TAVORIL_WRITE_FUZZ_SEEDS=1 to write
// the files again after a schema change.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "protocol/registry.h"
#include "tests/protocol/table_filler.h"

namespace tavoril {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Seed(PacketId id, const Bytes& payload) {
  // Sized once and filled: growing a two-byte vector trips a false bounds warning of GCC 12 at -O3.
  Bytes seed(2 + payload.size());
  seed[0] = static_cast<std::uint8_t>(id & 0xFF);
  seed[1] = static_cast<std::uint8_t>(id >> 8);
  std::copy(payload.begin(), payload.end(), seed.begin() + 2);
  return seed;
}

Bytes FullySet(std::string_view table) {
  flatbuffers::FlatBufferBuilder builder(1);
  protocol_test::TableFiller filler(builder);
  filler.FillRoot(FindTable(table)->typeTable());
  return {builder.GetBufferPointer(), builder.GetBufferPointer() + builder.GetSize()};
}

std::map<std::string, Bytes> Seeds() {
  std::map<std::string, Bytes> seeds;
  for (std::string_view table :
       {"S2C_User_Load_Data", "S2C_Battle_Zone_Enter", "S2C_Battle_Zone_Round_Info",
        "S2C_Battle_Zone_Character_Attack", "S2C_User_BattleRecord_Load", "S2C_User_Post_Get",
        "C2S_AuthLogin", "S2C_Battle_Zone_Skill_ApplyCell_List"}) {
    seeds[std::string(table)] = Seed(*FindTable(table)->id, FullySet(table));
  }
  flatbuffers::FlatBufferBuilder empty(1);
  empty.Finish(flatbuffers::Offset<void>(empty.EndTable(empty.StartTable())));
  seeds["empty_C2S_Matching_Exit"] =
      Seed(0x0304, Bytes(empty.GetBufferPointer(), empty.GetBufferPointer() + empty.GetSize()));
  Bytes cut = FullySet("S2C_Battle_Zone_Create_Character");
  cut.resize(cut.size() / 2);
  seeds["cut_S2C_Battle_Zone_Create_Character"] = Seed(0x1505, cut);
  seeds["unlisted_id"] = Seed(0x0B03, FullySet("S2C_User_Card_Update"));
  return seeds;
}

TEST(ProtocolFuzzSeeds, CorpusMatchesTheSchema) {
  const char* source = std::getenv("TAVORIL_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  const std::filesystem::path folder = std::filesystem::path(source) / "fuzz/corpus/protocol_fuzz";
  const bool write = std::getenv("TAVORIL_WRITE_FUZZ_SEEDS") != nullptr;
  for (const auto& [name, bytes] : Seeds()) {
    SCOPED_TRACE(name);
    const std::filesystem::path file = folder / (name + ".bin");
    if (write) {
      std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    std::ifstream in(file, std::ios::binary);
    ASSERT_TRUE(in) << file << " is missing; write the seeds with TAVORIL_WRITE_FUZZ_SEEDS=1";
    EXPECT_EQ(Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), bytes);
  }
}

}  // namespace
}  // namespace tavoril
