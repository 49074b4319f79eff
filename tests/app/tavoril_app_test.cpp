/*
 * Checks the application singleton from startup through the values read from it later: version
 * numbers, address configuration, game constants, patch address, build number, frame rate and
 * platform name. Each test starts from a reset singleton, with the built-in resources pointed at
 * the sample folder or at a temporary one that the test fills. Much of the state is static and
 * outlives a test, so the fixture clears the singletons and puts the changed settings back.
 */
#include "app/tavoril_app.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

#include "app/device_config_manager.h"
#include "engine/core/log.h"
#include "engine/io/files.h"
#include "testing/test_world.h"

namespace tavoril {
namespace {

class TavorilAppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TavorilApp::Reset();
    // Without the environment variable the sample folder is looked up under the working directory,
    // so the tests then have to run from the source root.
    const char* dir = std::getenv("TAVORIL_SOURCE_DIR");
    AddressConfig::builtinFolder = std::filesystem::path(dir ? dir : ".") / "sample";
  }
  void TearDown() override {
    TavorilApp::Reset();
    DeviceConfigManager::Reset();  // the patch manager opened the store in this test's world
    TBL::GAMECONSTANTDATA_TABLE::Clear();
    AddressConfig::builtinFolder = savedFolder_;
    TavorilApp::runtimePlatform = savedPlatform_;
  }
  // Points the built-in resources at the world's temporary folder, holding `text` as the
  // address configuration (or nothing).
  void UseBuiltinConfig(const std::optional<std::string>& text) {
    AddressConfig::builtinFolder = world_.DataFolder() / "builtin";
    std::filesystem::create_directories(AddressConfig::builtinFolder / "ServiceConfig");
    if (text) {
      // A failed ASSERT here leaves only this helper; the calling test carries on. With no text
      // the folder is made but stays without a file.
      ASSERT_TRUE(engine::io::WriteFileAtomic(
          AddressConfig::builtinFolder / AddressConfig::BUILTIN_ASSET_PATH, *text));
    }
  }

  engine::TestWorld world_;

 private:
  // Both values are saved while the fixture is constructed, before SetUp changes the folder, so
  // TearDown can restore what was there before the test.
  std::filesystem::path savedFolder_ = AddressConfig::builtinFolder;
  std::string savedPlatform_ = TavorilApp::runtimePlatform;
};

TEST_F(TavorilAppTest, StartsWithTheDocumentedValues) {
  auto& app = TavorilApp::Instance();
  EXPECT_EQ(app.client_version_major, -1);
  EXPECT_EQ(app.client_version_minor, -1);
  EXPECT_EQ(app.Build_Number(), 1);
  // Until an address is set, the patch address is built from the static storage address.
  EXPECT_EQ(app.Patch_server_uri(), TavorilApp::patchStorageAddress + "/tavoril/Patchs");
  EXPECT_EQ(TavorilApp::addressConfig(), nullptr);
  EXPECT_EQ(app.GetServiceName(), "");
  EXPECT_EQ(app.GetGameConstantDataIntValue("MaxLevel"), 0);
}

TEST_F(TavorilAppTest, TheVersionTextGivesMajorAndMinor) {
  struct VersionCase {
    const char* text;
    int major, minor;
  };
  // Parts after the second are ignored, and "04" reads as decimal 4. A single part, letters or an
  // empty text leave both numbers at -1.
  for (auto [text, major, minor] :
       {VersionCase{"1.2", 1, 2}, VersionCase{"1.2.3", 1, 2}, VersionCase{"10.04.7.1", 10, 4},
        VersionCase{"1", -1, -1}, VersionCase{"a.b", -1, -1}, VersionCase{"", -1, -1}}) {
    SCOPED_TRACE(text);
    // A fresh singleton for each text, or a rejected one would still show the numbers of the case
    // before.
    TavorilApp::Reset();
    engine::log::Capture log;
    TavorilApp::Instance().Init_TavorilApp(nullptr, text);
    EXPECT_EQ(TavorilApp::Instance().client_version_major, major);
    EXPECT_EQ(TavorilApp::Instance().client_version_minor, minor);
    // A negative major marks the rejected texts, so the message must appear for exactly those.
    EXPECT_EQ(log.Contains("is not major.minor"), major < 0);
  }
}

TEST_F(TavorilAppTest, ReadsTheBuiltInAddressConfiguration) {
  TavorilApp::Instance().Init_TavorilApp(nullptr, "1.2");
  const AddressConfig* config = TavorilApp::addressConfig();
  ASSERT_NE(config, nullptr);
  EXPECT_FALSE(config->TavorilPatchURL().empty());
  EXPECT_EQ(TavorilApp::Instance().GetServiceName(), config->TavorilServiceName());
  EXPECT_FALSE(config->TavorilServiceName().empty());
  EXPECT_EQ(config->client_version_major, 1);
  // The packet number 3 and build number 45 are not passed in here; they come from the sample
  // configuration, so editing that file means editing these lines.
  EXPECT_EQ(config->ServerPacketNum(), 3);
  EXPECT_EQ(config->BuildNumber(), 45);
  EXPECT_EQ(config->Help_url(), "");
}

TEST_F(TavorilAppTest, AbsentMembersKeepTheirDefaultsAndNamesMatchIgnoringCase) {
  // The upper-case key still finds its field and the unknown array is skipped. The last key fills
  // build_number alone; app_build_number is a separate field and stays 0.
  UseBuiltinConfig(R"({"TAVORIL_SERVICE_NAME": "svc", "unknown": [1], "build_number": 7})");
  auto config = AddressConfig::Read_From_BuiltinPath();
  ASSERT_TRUE(config);
  EXPECT_EQ(config->tavoril_service_name, "svc");
  EXPECT_EQ(config->tavoril_patch_url, "");
  EXPECT_EQ(config->client_version_major, -1);
  EXPECT_EQ(config->client_version_minor, -1);
  EXPECT_EQ(config->server_packet, 0);
  EXPECT_EQ(config->app_build_number, 0);
  EXPECT_EQ(config->build_number, 7);
}

TEST_F(TavorilAppTest, AMissingOrUnreadableConfigurationIsNone) {
  // The missing file has to come first: later passes write into the same folder and nothing
  // deletes the file between them. "null" and "[1]" are valid JSON but not objects, and count as
  // unreadable too.
  for (const std::optional<std::string>& text :
       {std::optional<std::string>(), std::optional<std::string>("{ nope"),
        std::optional<std::string>("null"), std::optional<std::string>("[1]")}) {
    SCOPED_TRACE(text.value_or("(missing)"));
    TavorilApp::Reset();
    UseBuiltinConfig(text);
    engine::log::Capture log;
    TavorilApp::Instance().Init_TavorilApp(nullptr, "1.2");
    EXPECT_EQ(TavorilApp::addressConfig(), nullptr);
    EXPECT_EQ(TavorilApp::Instance().GetServiceName(), "");
    EXPECT_TRUE(log.Contains("address configuration")) << log.All();
  }
}

TEST_F(TavorilAppTest, VersionTexts) {
  AddressConfig config;
  config.SetVersion(1, 2);
  config.server_packet = 3;
  config.SetBuildNumber(45);
  // The build number is padded to at least four digits, so 45 becomes 0045, while 123456 is
  // printed in full.
  EXPECT_EQ(config.ClientVersion_1_2_3_4(), "1.2.3.0045");
  EXPECT_EQ(config.ClientVersion_Patch(), "1.2");
  EXPECT_EQ(config.Display_ClientVersion("r100"), "1.2.3.0045-r100");
  config.SetBuildNumber(123456);
  EXPECT_EQ(config.ClientVersion_1_2_3_4(), "1.2.3.123456");
}

TEST_F(TavorilAppTest, GameConstantsAreFoundByTheirExactNameAndTheLaterRowWins) {
  // Rows 1 and 3 share a name, so 40 and 4.5 replace 30 and 3.5. An unknown name, or one in other
  // letter case, gives 0 instead of an error.
  TBL::GAMECONSTANTDATA_TABLE::LoadFromJson(R"([
    {"ID": 1, "Name": "MaxLevel", "IntValue": 30, "FloatValue": 3.5},
    {"ID": 2, "Name": "MAX_CARD_GRADE", "IntValue": 5},
    {"ID": 3, "Name": "MaxLevel", "IntValue": 40, "FloatValue": 4.5}])");
  auto& app = TavorilApp::Instance();
  app.InitializeGameConstantData();
  EXPECT_EQ(app.GetGameConstantDataIntValue("MaxLevel"), 40);
  EXPECT_FLOAT_EQ(app.GetGameConstantDataFloatValue("MaxLevel"), 4.5f);
  EXPECT_EQ(app.GetGameConstantDataIntValue("maxlevel"), 0);
  EXPECT_EQ(app.GetGameConstantDataIntValue("SoulCharging_Max"), 0);
  EXPECT_FLOAT_EQ(app.GetGameConstantDataFloatValue("SoulCharging_Max"), 0.0f);

  // A rebuild after the table was reloaded forgets the names that went.
  TBL::GAMECONSTANTDATA_TABLE::Clear();
  TBL::GAMECONSTANTDATA_TABLE::LoadFromJson(R"([{"ID": 1, "Name": "MAX_CARD_GRADE", "IntValue": 6}])");
  app.InitializeGameConstantData();
  EXPECT_EQ(app.GetGameConstantDataIntValue("MAX_CARD_GRADE"), 6);
  EXPECT_EQ(app.GetGameConstantDataIntValue("MaxLevel"), 0);
}

TEST_F(TavorilAppTest, PatchAddressAndBuildNumberFromTheServiceDirectory) {
  auto& app = TavorilApp::Instance();
  EXPECT_EQ(app.Set_Patch_Server_URL("http://127.0.0.1:9/p"), "http://127.0.0.1:9/p");
  EXPECT_EQ(app.Patch_server_uri(), "http://127.0.0.1:9/p");
  EXPECT_EQ(app.Set_Build_Number("45"), 45);
  // Blanks around the number and a minus sign are accepted.
  EXPECT_EQ(app.Set_Build_Number(" -7 "), -7);
  // Trailing letters, a fraction, an empty text and a number too large for 32 bits all throw, and
  // the -7 stored before must survive each failure.
  for (const char* bad : {"", "4x", "1.5", "99999999999", "x"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(app.Set_Build_Number(bad), std::invalid_argument);
    EXPECT_EQ(app.Build_Number(), -7);
  }
}

TEST_F(TavorilAppTest, SetFrameRateTargetsTheRateAndSwitchesVerticalSyncOff) {
  auto& app = TavorilApp::Instance();
  // Checked first so that the 0 below is known to come from SetFrameRate.
  ASSERT_EQ(app.vSyncCount, 1);
  app.SetFrameRate(30);
  EXPECT_EQ(world_.TargetFrameRate(), 30);
  EXPECT_EQ(app.vSyncCount, 0);
  app.SetFrameRate(60);
  EXPECT_EQ(world_.TargetFrameRate(), 60);
  EXPECT_EQ(app.vSyncCount, 0);
}

TEST_F(TavorilAppTest, ThePlatformNameIsASetting) {
  // The setting is read anew on each call; an empty one yields no name, shown here as "(none)".
  auto name = [] { return TavorilApp::GetRuntimePlatformName_ToLower().value_or("(none)"); };
  EXPECT_EQ(name(), "android");
  TavorilApp::runtimePlatform = "ios";
  EXPECT_EQ(name(), "ios");
  TavorilApp::runtimePlatform.clear();
  EXPECT_EQ(name(), "(none)");
}

}  // namespace
}  // namespace tavoril
