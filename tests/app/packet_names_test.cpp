// The application's packet info and the command table's entries live side by side in the
// connection code, so both headers must go into one translation unit.
#include <gtest/gtest.h>

#include "net/net_utils.h"
#include "protocol/registry.h"

namespace tavoril {
namespace {

TEST(PacketNames, TheDispatchInfoAndTheCommandTableEntryAreDistinctTypes) {
  const std::optional<CommandEntry> entry = FindPacket(0x1C05);
  ASSERT_TRUE(entry);
  PacketInfo info(static_cast<int16_t>(entry->id), static_cast<uint8_t>(entry->main),
                  static_cast<uint8_t>(entry->sub));
  EXPECT_EQ(info.m_shortID, 0x1C05);
  EXPECT_EQ(info.m_byteMainCMD, 5);
  EXPECT_EQ(info.m_byteSubCMD, 0x1C);
}

}  // namespace
}  // namespace tavoril
