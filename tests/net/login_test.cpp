// The login scene against the loopback HTTP host (service directory, header, sample packs) and
// the loopback game server: the build check, the patch, the touch and every sign-in road.
#include <gtest/gtest.h>

#include <fstream>

#include "app/assets/asset_bundle_manager.h"
#include "app/assets/resource_manager.h"
#include "app/patch/patch_manager.h"
#include "app/tavoril_app.h"
#include "engine/core/platform.h"
#include "engine/io/files.h"
#include "identity_fixture.h"
#include "net/login.h"
#include "protocol/field_reads.h"
#include "testing/loopback_http_host.h"
#include "testing/sample_data.h"
#include "ui/screen/ui_manager.h"

namespace tavoril {
namespace {

namespace NT = NetworkTavoril;

using sample::SourceDir;
std::filesystem::path SamplePatchFolder() { return sample::PatchFolder(); }

constexpr std::string_view kDirectory = "/tavoril/service_directory.json";


// A client with the whole login scene around it: sample built-in files, its own HTTP host and
// fresh app singletons. Much of that state is static, so the constructor clears what an earlier
// test may have left and the destructor clears it again.
struct LoginClient : IdentityClient {
  // Taken by the member initializer, before the constructor body points the static folder at the
  // samples; the destructor puts it back.
  std::filesystem::path savedBuiltin = AddressConfig::builtinFolder;
  std::unique_ptr<::loopback::HttpHost> http;
  engine::Handle<tavoril::Login> login;

  explicit LoginClient(std::filesystem::path served = SamplePatchFolder()) {
    AddressConfig::builtinFolder = SourceDir() / "sample";
    TavorilApp::Reset();
    // Picks the platform part of the patch paths and the directory entry that is read. It is set
    // after the reset and before Init_TavorilApp.
    TavorilApp::runtimePlatform = "android";
    sample::ClearAllTables();
    TavorilApp::Instance().Init_TavorilApp(root.get(), "1.2");
    // Records the request and its reason instead of restarting, so tests can check that confirming
    // a popup reboots exactly once.
    NetHooks::RebootApp = [this](std::string_view note) {
      ++reboots;
      rebootNote = note;
    };
    TavorilApp::PatchManager()->Prepare_Patch();
    // The host has to exist before the patch URL is set, because its address is part of that URL.
    http = std::make_unique<::loopback::HttpHost>(std::move(served));
    TavorilApp::Instance().mAddressConfig->SetPatchURL(http->Address() + std::string(kDirectory));
    // The list of opened URLs is shared by the whole process, so entries from earlier tests are
    // removed.
    engine::Platform::OpenedURLs().clear();
  }
  ~LoginClient() {
    // The scene handle and the host go first, then the singletons they worked with. The base
    // destructors run after this body and still check the log for tokens.
    login = {};
    http.reset();
    AssetBundles::AssetBundleManager::Reset();
    ResourceManager::Reset();
    PatchManager::packRegistry = {};
    TavorilApp::Reset();
    CSingletonMono<UIManager>::Reset();
    sample::ClearAllTables();
    AddressConfig::builtinFolder = savedBuiltin;
  }

  // Builds the scene with one server entry; it starts on the next frame.
  tavoril::Login& Open(std::string serverAddress) {
    tavoril::Login* screen = tavoril::Login::BuildScreen(nullptr);
    // Filled in before the first frame, as the scene reads the list when it starts. A test can
    // still change the list between Open and the next step.
    screen->serverIPList.param = {{"Local", std::move(serverAddress)}};
    login = engine::HandleOf(screen);
    return *screen;
  }
  // Frames of 50 ms of virtual time while sockets and transfers work; bounded by real time.
  bool Run(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::milliseconds(10000)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
      // Each pass moves virtual time by 0.05 s and then sleeps 1 ms of real time so that sockets
      // and transfers can progress. Five virtual seconds are 100 passes, so a timeout in the scene
      // runs out long before the real limit of ten seconds.
      world.Frame(0.05f);
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // One last look after the deadline, so a condition met during the final sleep still counts.
    return done();
  }
  // One table with rows stands for the whole set, so tests that load twice have to clear the
  // tables in between.
  static bool TablesLoaded() { return !TBL::STRINGTABLEDATA_TABLE::RowsRef().empty(); }
  bool TouchReady() const { return login && login->TouchStartEventButton && login->TouchStartEventButton->interactable; }
  // Empty when the scene or its message label is gone, so a comparison fails instead of reading
  // through a dead handle.
  std::string Status() const { return login && login->SocialLoginMessage ? login->SocialLoginMessage->GetText() : ""; }
  bool Tap(std::string_view path) {
    // The click is followed by one step so that its effects are in place when the caller looks.
    // The result says whether the click was taken, not what it did.
    const bool tapped = engine::ui::EventSystem::Click(path);
    world.Step();
    return tapped;
  }
  // Confirms the system popup; true when one was shown.
  bool ConfirmSystemPopup() { return Tap(kSystemOk); }
};

void ExpectGuestSignIn(loopback::GameServer& server, std::string token, int32_t uaid, std::string guest = "",
                       std::string sub = "") {
  // Adds the guest's exchange to the script: the sign-in with its token, the reply, and the load
  // request that must carry the uaid just given. Call it after ExpectConnect and before Start. The
  // checks run later, so they capture their values by copy.
  server.Expect<NT::C2S_AuthLogin>([token](const NT::C2S_AuthLogin& m) {
    EXPECT_EQ(m.EAuthType(), NT::AuthType_Guest);
    EXPECT_EQ(ReadText(m.SAuthToken()), token);
  });
  server.Reply<NT::S2C_Login>(LoginOk(uaid, guest, sub));
  server.Expect<NT::C2S_User_Load_Data>([uaid](const NT::C2S_User_Load_Data& m) { EXPECT_EQ(m.UAID(), uaid); });
}

std::string Address(const loopback::GameServer& server) { return "127.0.0.1:" + std::to_string(server.Port()); }

// Up to the touch: the directory, the header, the download confirmed, the tables.
void ReachTouch(LoginClient& client, bool expectDownload) {
  // An assertion that fails in here leaves only this helper, and the calling test goes on with its
  // next line.
  if (expectDownload) {
    ASSERT_TRUE(client.Run([&] { return client.Shows("새로운 데이터 발견"); })) << client.Screen() << client.log.All();
    EXPECT_TRUE(client.Shows("패치를 진행하시겠습니까?")) << client.Screen();
    EXPECT_TRUE(client.Shows("mb")) << client.Screen();
    ASSERT_TRUE(client.Tap(NetClient::kCommonOk));
  }
  ASSERT_TRUE(client.Run([&] { return client.TouchReady(); })) << client.Screen() << client.log.All();
  EXPECT_TRUE(client.TablesLoaded());
}

TEST(Login, AFirstTimeGuestChoosesGuestSendsAnEmptyTokenAndKeepsTheServersTokensInTheCredentialStore) {
  LoginClient client;
  loopback::GameServer server;
  server.ExpectConnect();
  // The guest has no stored token and must send an empty one; the two values in the reply are what
  // the client has to keep.
  ExpectGuestSignIn(server, "", 501, "guest-token-17", "guest-sub-17");
  server.Start();
  client.Open(Address(server));
  ReachTouch(client, true);
  EXPECT_FALSE(client.login->version.empty());
  EXPECT_EQ(client.network->VersionInfo, client.login->version);

  ASSERT_TRUE(client.Tap("LoginCanvas/TouchStart"));
  EXPECT_EQ(client.Status(), Login::kStatusChoose);
  // Once the choice of roads is shown, the touch button is switched off, so a second touch cannot
  // start another sign-in.
  EXPECT_FALSE(client.login->TouchStartEventButton->interactable);
  ASSERT_TRUE(client.Tap("LoginCanvas/SocialLogin/Guest"));
  // The guest button alone does not sign in; its notice has to be confirmed first.
  ASSERT_TRUE(client.Tap("LoginCanvas/GuestLoginNotice/Ok"));
  EXPECT_EQ(client.Status(), Login::kStatusRequest);
  EXPECT_TRUE(client.Run([&] { return server.Done(); }));
  EXPECT_TRUE(server.Failures().empty()) << server.Failures().front();
  EXPECT_EQ(DeviceConfigManager::Instance().GetString(DeviceConfigKey::GuestToken, ""), "guest-token-17");
  EXPECT_EQ(DeviceConfigManager::Instance().GetString(DeviceConfigKey::SubToken, ""), "guest-sub-17");
  // Force the settings to disk so that the files scanned below hold what was just received.
  DeviceConfigManager::Instance().Save();
  // Reads each regular file directly in the data folder. The token may appear only in a file that
  // its group cannot read.
  for (const auto& entry : std::filesystem::directory_iterator(client.world.DataFolder())) {
    if (!entry.is_regular_file()) continue;
    const auto text = engine::io::ReadFile(entry.path()).value_or("");
    // The credential store is recognised by its content and its permissions, not by a file name. A
    // file the group can read gives false here, so a token in it fails the check below.
    const bool credentials = (std::filesystem::status(entry.path()).permissions() & std::filesystem::perms::group_read) ==
                                 std::filesystem::perms::none &&
                             text.find("guest-token-17") != std::string::npos;
    if (!credentials) {
      EXPECT_EQ(text.find("guest-token-17"), std::string::npos) << entry.path();
    }
  }
  // The ordinary preferences must not hold a copy under the same key either; "absent" is the
  // default returned when there is none.
  EXPECT_EQ(DeviceConfigManager::Instance().Preferences().GetString("GuestToken", "absent"), "absent");
  client.ExpectNoTokenLogged();
}

TEST(Login, ATouchBeforeTheTablesAreLoadedChoosesNoRoad) {
  LoginClient client;
  client.Open("127.0.0.1:1");
  // Tap steps the world after its click, and that step starts the scene. The second tap therefore
  // meets a scene that has started but has no tables yet.
  client.Tap("LoginCanvas/TouchStart");  // before the scene has started
  client.Tap("LoginCanvas/TouchStart");  // while the directory is asked
  EXPECT_EQ(client.Status(), "");
  EXPECT_FALSE(client.login->SocialLoginObject->ActiveSelf());
}

TEST(Login, AReturningGuestIsSignedInTwoSecondsAfterTheTouchWithoutButtons) {
  LoginClient client;
  // Stored before the touch, since a saved guest token is what makes the touch skip the buttons.
  client.StoreGuest();
  loopback::GameServer server;
  server.ExpectConnect();
  ExpectGuestSignIn(server, "guest-token-17", 502);
  server.Start();
  client.Open(Address(server));
  ReachTouch(client, true);
  ASSERT_TRUE(client.Tap("LoginCanvas/TouchStart"));
  EXPECT_EQ(client.Status(), Login::kStatusConnecting);
  // A tenth of a second before the two are over, no connection may have been accepted. The wait
  // after it lets the rest of the time pass.
  client.world.Advance(1.9);
  EXPECT_EQ(server.Accepted(), 0u);
  EXPECT_TRUE(client.Run([&] { return server.Done(); }));
  EXPECT_TRUE(server.Failures().empty()) << server.Failures().front();
  EXPECT_FALSE(client.login->SocialLoginObject->ActiveSelf());
  EXPECT_EQ(client.network->AccountUID, 502);
  client.ExpectNoTokenLogged();
}

TEST(Login, AGoogleAccountOfTheIdentityServiceTakesTheGoogleRoadAndTheGuestGoesOnlyOnSuccess) {
  LoginClient client;
  client.StoreGuest();
  // The service now holds a signed-in account while a guest is stored as well; the account has to
  // win.
  client.identity->HoldAccount("uid-google-1");
  client.social->InitializeAuthInfo();
  loopback::GameServer server;
  // The script waits in a loop on release while the test runs frames, so the two sides talk
  // through atomics.
  std::atomic<bool> requested{false}, release{false};
  server.ExpectConnect()
      .Expect<NT::C2S_AuthLogin>([&](const NT::C2S_AuthLogin& m) {
        EXPECT_EQ(m.EAuthType(), NT::AuthType_Google);
        EXPECT_EQ(ReadText(m.SAuthToken()), "google-id-token");
      })
      .Do([&] {
        // Stops the exchange between request and reply. That gives the test a moment in which the
        // server has the token but has not accepted it.
        requested = true;
        while (!release) std::this_thread::yield();
      })
      .Reply<NT::S2C_Login>(LoginOk(503))
      .Expect<NT::C2S_User_Load_Data>();
  server.Start();
  // A re-created social manager binds the service again and hears the held account.
  CSingletonMono<SocialManager>::Reset();
  // Let the old manager's removal take effect before a new one is made. The pointer kept in the
  // client belonged to the old manager, so it is replaced below.
  client.world.Step();
  client.social = SocialManager::Instance();
  client.Open(Address(server));
  ReachTouch(client, true);
  EXPECT_TRUE(client.social->SignedIn());
  ASSERT_TRUE(client.Tap("LoginCanvas/TouchStart"));
  EXPECT_EQ(client.Status(), Login::kStatusConnecting);
  const bool asked = client.Run([&] { return requested.load(); });
  // A refused or broken sign-in must not cost the player the guest account, so it has to be there
  // until the server's answer.
  EXPECT_TRUE(client.HoldsGuest());  // while the server has not answered
  // Released before the assertion, because returning from the test with the flag still false would
  // leave the script looping.
  release = true;
  ASSERT_TRUE(asked);
  // The server may be done before the client has handled everything, so the account id is waited
  // for too.
  EXPECT_TRUE(client.Run([&] { return server.Done() && client.network->AccountUID == 503; }));
  EXPECT_TRUE(server.Failures().empty()) << server.Failures().front();
  EXPECT_FALSE(client.HoldsGuest());
  EXPECT_FALSE(client.login->SocialLoginObject->ActiveSelf());
  client.ExpectNoTokenLogged();
}

TEST(Login, NothingToDownloadLoadsTheTablesWithoutAPopup) {
  LoginClient client;
  client.Open("127.0.0.1:1");
  // The first round downloads the packs, and they stay on disk for the second.
  ReachTouch(client, true);
  // Only the scene is destroyed, not the client, and the step lets the destruction take effect
  // before a new scene is built.
  client.world.Destroy(&client.login->GetObject());
  client.world.Step();

  // Without this the rows of the first round would make TablesLoaded true whatever the second
  // round does.
  sample::ClearAllTables();
  client.Open("127.0.0.1:1");
  // No popup is confirmed here, so reaching the touch already shows that the scene did not wait
  // for one.
  ASSERT_TRUE(client.Run([&] { return client.TouchReady(); })) << client.Screen();
  EXPECT_TRUE(client.TablesLoaded());
  EXPECT_FALSE(client.Shows("새로운 데이터 발견"));
  client.ExpectNoTokenLogged();
}

TEST(Login, AFailedDownloadStopsBeforeTheTablesAndItsPopupReboots) {
  LoginClient client;
  // The name of the pack is read from the header being served, so the test keeps working when the
  // sample packs are rebuilt.
  auto header = nlohmann::json::parse(*engine::io::ReadFile(SamplePatchFolder() / "tavoril/Patchs/android/patch_header.json"));
  const std::string pack = header["patch_list"][0]["bundle_name"];
  // One fault for each attempt allowed; with fewer, a retry would be served and the download would
  // succeed.
  for (int i = 0; i < PatchManager::kMaxAttemptsPerPack; ++i)
    client.http->AddFault("/tavoril/Patchs/android/" + pack, ::loopback::HttpFault{.status = 500});
  client.Open("127.0.0.1:1");
  ASSERT_TRUE(client.Run([&] { return client.Shows("새로운 데이터 발견"); }));
  ASSERT_TRUE(client.Tap(NetClient::kCommonOk));
  // A longer limit than usual leaves room for all the retries of the pack.
  ASSERT_TRUE(client.Run([&] { return client.Shows(Login::kCannotGoOn); }, std::chrono::milliseconds(30000)))
      << client.Screen();
  EXPECT_FALSE(client.TablesLoaded());
  EXPECT_FALSE(client.TouchReady());
  EXPECT_TRUE(client.log.Contains("the download failed"));
  // A status with no error text beside it reads as the status alone.
  EXPECT_TRUE(client.log.Contains("download failed: status 500")) << client.log.All();
  EXPECT_FALSE(client.log.Contains("status 500,")) << client.log.All();
  EXPECT_TRUE(client.ConfirmSystemPopup());
  EXPECT_EQ(client.reboots, 1);
}

TEST(Login, AManifestWhoseServerStallsStopsWithTheRebootPopup) {
  LoginClient client;
  auto header = nlohmann::json::parse(*engine::io::ReadFile(SamplePatchFolder() / "tavoril/Patchs/android/patch_header.json"));
  const std::string manifest = header["patch_manifest"]["bundle_name"];
  // A static setting, lowered so that the stall is noticed quickly. It is put back right after the
  // wait and before the assertion, so a failure here does not leave later tests with the short
  // limit.
  PatchManager::stallSeconds = 0.3;
  // The host sends ten bytes and then holds back for a minute, far longer than the stall limit, so
  // the transfer ends by the client's own decision.
  client.http->AddFault("/tavoril/Patchs/android/" + manifest,
                        ::loopback::HttpFault{.delay = std::chrono::milliseconds(60000), .stallAfter = 10});
  client.Open("127.0.0.1:1");
  const bool stopped = client.Run([&] { return client.Shows(Login::kCannotGoOn); });
  PatchManager::stallSeconds = 30;
  ASSERT_TRUE(stopped) << client.Screen();
  // The manifest is needed before the download can be offered, so the scene stops without that
  // question.
  EXPECT_FALSE(client.Shows("새로운 데이터 발견"));
  EXPECT_TRUE(client.log.Contains("the patch header was not fetched"));
  EXPECT_TRUE(client.ConfirmSystemPopup());
  EXPECT_EQ(client.reboots, 1);
}

struct DirectoryCase {
  std::string directory;  // the service directory served
  std::string why;        // in the log line of the stop, or empty for the store popup
};

std::filesystem::path WriteDirectory(const std::filesystem::path& folder, const std::string& text) {
  std::filesystem::create_directories(folder / "tavoril");
  // The stream is a temporary that closes at the end of the statement, so the file is complete
  // before a host serves it.
  std::ofstream(folder / "tavoril/service_directory.json") << text;
  return folder;
}

TEST(Login, ADirectoryThatDoesNotServeStopsWithARebootPopup) {
  // Four ways to fail: no file at all, text that is not JSON, no entry for the platform in use,
  // and a build number that is not a number. The last three are all logged as a directory that
  // does not read.
  for (const auto& [directory, why] : std::initializer_list<DirectoryCase>{
           {"", "unreachable"},
           {"{ not json", "does not read"},
           {R"({"tavoril_sample": {"ios": {"build_version": 45, "patch_url": "p"}}})", "does not read"},
           {R"({"tavoril_sample": {"android": {"build_version": "4x5", "patch_url": "p"}}})", "does not read"}}) {
    SCOPED_TRACE(directory);
    // The process id keeps test processes running side by side out of each other's folder; what an
    // earlier run left there is removed first.
    const auto folder = std::filesystem::temp_directory_path() / ("tavoril-login-dir-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    // Without text only the folder is made, so the host is running but has no directory file to
    // serve.
    if (!directory.empty()) WriteDirectory(folder, directory);
    else std::filesystem::create_directories(folder);
    {
      // The inner block ends the client and its host before the folder they serve from is deleted.
      LoginClient client(folder);
      client.Open("127.0.0.1:1");
      ASSERT_TRUE(client.Run([&] { return client.Shows(Login::kCannotGoOn); })) << client.Screen();
      EXPECT_TRUE(client.log.Contains(why)) << client.log.All();
      // The scene must stop at the directory and not go on to ask for the header.
      EXPECT_EQ(client.http->RequestCount("/tavoril/Patchs/android/patch_header.json"), 0);
      EXPECT_TRUE(client.ConfirmSystemPopup());
      EXPECT_EQ(client.reboots, 1);
    }
    std::filesystem::remove_all(folder);
  }
}

struct HeaderCase {
  ::loopback::HttpFault fault;
  std::string why;
};

TEST(Login, AHeaderThatIsRefusedOrDoesNotReadStopsSayingWhich) {
  // The 404 is a header that never arrived; the cut to ten bytes is one that arrived but does not
  // parse. The player sees the same popup for both, and the reason tells them apart.
  for (const HeaderCase& c : std::initializer_list<HeaderCase>{
           {{.status = 404}, "the patch header was not fetched (status 404)"},
           {{.truncateTo = 10}, "the patch header does not read"}}) {
    SCOPED_TRACE(c.why);
    LoginClient client;
    client.http->AddFault("/tavoril/Patchs/android/patch_header.json", c.fault);
    client.Open("127.0.0.1:1");
    ASSERT_TRUE(client.Run([&] { return client.Shows(Login::kCannotGoOn); })) << client.Screen();
    EXPECT_TRUE(client.log.Contains("login stopped: " + c.why)) << client.log.All();
    EXPECT_TRUE(client.ConfirmSystemPopup());
    // The reason in the log is also handed to the reboot as its note, word for word.
    EXPECT_EQ(client.rebootNote, c.why);
  }
}

struct BuildCase {
  int build;
  std::string appUrl;
  // Whether the address is passed on to the platform. The popup and the reboot come either way.
  bool opened;
};

TEST(Login, ADifferentBuildAsksForTheStoreAndOpensOnlyAWebAddress) {
  // The app's own build is 45, so 44 and 46 show that an older and a newer number are treated
  // alike. Of the addresses only http and https are opened; one without a scheme and one for a
  // store app are not.
  for (const auto& [build, appUrl, opened] : std::initializer_list<BuildCase>{
           {44, "https://store.example/tavoril", true},
           {46, "http://store.example/tavoril", true},
           {44, "tavoril/store", false},
           {44, "market://details?id=tavoril", false}}) {
    SCOPED_TRACE(appUrl);
    const auto folder = std::filesystem::temp_directory_path() / ("tavoril-login-build-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    WriteDirectory(folder, nlohmann::json{{"tavoril_sample",
                                           {{"android", {{"build_version", build}, {"patch_url", "p"}, {"AppURL", appUrl}}}}}}
                               .dump());
    {
      LoginClient client(folder);
      client.Open("127.0.0.1:1");
      ASSERT_TRUE(client.Run([&] { return client.Shows(Login::kOldVersion); })) << client.Screen();
      // The directory gives "p" as its patch URL, so this is where the header would have been
      // asked for.
      EXPECT_EQ(client.http->RequestCount("/p/android/patch_header.json"), 0);
      EXPECT_TRUE(client.ConfirmSystemPopup());
      // The address is kept as it was received, even when it is not one that may be opened.
      EXPECT_EQ(client.login->DonwURL, appUrl);
      EXPECT_EQ(engine::Platform::OpenedURLs(), opened ? std::vector<std::string>{appUrl} : std::vector<std::string>{});
      EXPECT_EQ(client.reboots, 1);
    }
    std::filesystem::remove_all(folder);
  }
}

TEST(Login, AnEqualBuildGoesToTheHeaderAndShowsTheVersionLabel) {
  LoginClient client;
  client.Open("127.0.0.1:1");
  ASSERT_TRUE(client.Run([&] { return client.Shows("새로운 데이터 발견"); }));
  EXPECT_EQ(client.http->RequestCount("/tavoril/Patchs/android/patch_header.json"), 1);
  EXPECT_EQ(TavorilApp::Instance().Build_Number(), 45);
  EXPECT_EQ(client.login->version, client.login->versionText->GetText());
  // The label joins the app version and the build number, which is filled up to four digits: 45
  // becomes 0045.
  EXPECT_TRUE(client.login->version.starts_with("1.2.3.0045-")) << client.login->version;
}

struct PortCase {
  std::string address;
  std::string host;
  int32_t port;  // 0: stops
};

TEST(Login, TheAddressSplitsIntoHostAndPortWithTenThousandWhenNoneIsGiven) {
  for (const auto& [address, host, port] : std::initializer_list<PortCase>{
           {"127.0.0.1", "127.0.0.1", 10000},
           {"127.0.0.1:7000", "127.0.0.1", 7000},
           {"10.0.0.2:7000:9", "10.0.0.2", 7000},
           {"127.0.0.1:70x0", "", 0},
           {"127.0.0.1:", "", 0}}) {
    SCOPED_TRACE(address);
    LoginClient client;
    Login& login = client.Open(address);
    // Called by hand and in this order: the drop-down list picks the entry whose address is then
    // split and stored.
    ASSERT_TRUE(login.ServerDropDownList());
    EXPECT_EQ(login.StoreServerAddress(), port != 0);
    // The popup of a refused address is looked for after a frame has run.
    client.world.Step();
    if (port != 0) {
      EXPECT_EQ(client.network->ServerIP, host);
      EXPECT_EQ(client.network->ServerPort, port);
    } else {
      EXPECT_TRUE(client.Shows(Login::kCannotGoOn));
      // A refused port leaves the host unset too, so no half of the address is stored.
      EXPECT_TRUE(client.network->ServerIP.empty());
    }
  }
}

TEST(Login, AGuestRoadToAPortWithoutAServerEndsInOnePopupThatReboots) {
  LoginClient client;
  client.StoreGuest();
  loopback::GameServer server;
  // Opens a second listener just to learn a port and closes it again, so the connect to that port
  // is refused.
  const uint16_t closed = server.Port(server.AddListener());
  server.CloseListener(1);
  client.Open("127.0.0.1:" + std::to_string(closed));
  ReachTouch(client, true);
  ASSERT_TRUE(client.Tap("LoginCanvas/TouchStart"));
  ASSERT_TRUE(client.Run([&] { return client.Shows("서버와 연결이 끊어졌습니다."); })) << client.Screen();
  // The condition never holds, so this simply runs frames for 300 ms and gives a second popup time
  // to appear before they are counted.
  client.Run([] { return false; }, std::chrono::milliseconds(300));
  EXPECT_EQ(client.CountShown("system-popup"), 1u) << client.Screen();
  EXPECT_TRUE(client.ConfirmSystemPopup());
  EXPECT_EQ(client.reboots, 1);
  client.ExpectNoTokenLogged();
}

TEST(Login, ASignInConnectThatTimesOutStopsWithARebootPopup) {
  LoginClient client;
  client.StoreGuest();
  client.Open("127.0.0.1:7000");
  ReachTouch(client, true);
  // A connect that never completes, as to a host that does not answer.
  client.sessions->Login().connector = [](engine::net::TcpConnection&, std::string_view, std::uint16_t,
                                          std::function<void(std::error_code)>) {};
  ASSERT_TRUE(client.Tap("LoginCanvas/TouchStart"));
  ASSERT_TRUE(client.Run([&] { return client.Shows(Login::kCannotGoOn); })) << client.Screen();
  EXPECT_TRUE(client.log.Contains("did not open in time"));
  EXPECT_TRUE(client.ConfirmSystemPopup());
  EXPECT_EQ(client.reboots, 1);
}

struct SelectCase {
  int stored;
  int value;
  int storedAfterStart;
};

TEST(Login, ServerSelectKeepsTheOnlyOptionAndIsWrittenByTheNextConnection) {
  // The list has one entry, so 0 is the only valid choice. A stored 1 shows option 0 but stays
  // stored for the moment, while a stored 5 is replaced by 0 at once. After StoreServerAddress all
  // three cases hold 0.
  for (auto [stored, value, storedAfterStart] : std::initializer_list<SelectCase>{{1, 0, 1}, {5, 0, 0}, {0, 0, 0}}) {
    SCOPED_TRACE(stored);
    LoginClient client;
    auto& config = DeviceConfigManager::Instance();
    config.SetInt(DeviceConfigKey::ServerSelect, stored);
    Login& login = client.Open("127.0.0.1:7000");
    ASSERT_TRUE(login.ServerDropDownList());
    EXPECT_EQ(login.ServerListDropDown.options, std::vector<std::string>{"Local"});
    EXPECT_FALSE(login.ServerListDropDown.interactable);
    EXPECT_EQ(login.ServerListDropDown.value, value);
    // The default of -1 would show a missing value, which 0 could not.
    EXPECT_EQ(config.GetInt(DeviceConfigKey::ServerSelect, -1), storedAfterStart);
    ASSERT_TRUE(login.StoreServerAddress());
    EXPECT_EQ(config.GetInt(DeviceConfigKey::ServerSelect, -1), 0);
  }
}

TEST(Login, AnEmptyServerListStopsWithARebootPopup) {
  LoginClient client;
  Login& login = client.Open("unused");
  // Emptied after the scene is built but before its first frame, so its start finds no server.
  login.serverIPList.param.clear();
  client.world.Step();
  EXPECT_TRUE(client.Shows(Login::kCannotGoOn));
  EXPECT_TRUE(client.log.Contains("the server list is empty"));
  // The list is checked before any request, so the directory is not even asked for.
  EXPECT_EQ(client.http->RequestCount(std::string(kDirectory)), 0);
}

// Presses at the given times (seconds apart from the previous one), polling as a frame would;
// how many times the detector answered true.
int DoubleClicksOf(LoginClient& client, Login& login, std::initializer_list<float> gaps) {
  int found = 0;
  for (float gap : gaps) {
    // Waits in frames of 0.05 s, so a gap of 0.3 takes six. The small tolerance keeps float
    // rounding from losing the last frame. The detector is polled in each frame, as it would be in
    // play.
    for (float waited = 0; waited + 0.05f <= gap + 1e-4f; waited += 0.05f) {
      client.world.Step(0.05f);
      found += login.DoubleClick();
    }
    engine::ui::EventSystem::QueuePointerDown({5, 5});
    // A frame of zero length delivers the press without adding time, so the gaps stay as given.
    // The release queued below is delivered by a later step.
    client.world.Step(0.0f);
    found += login.DoubleClick();
    engine::ui::EventSystem::QueuePointerUp({5, 5});
  }
  return found;
}

TEST(Login, ADoubleClickIsASecondPressWithinHalfASecond) {
  struct Case {
    std::initializer_list<float> gaps;
    int found;
  };
  // The first number is the wait before the first press. Presses 0.3 s apart are a double click,
  // 0.7 s apart are not. Three quick presses give one, because the second press is used up and the
  // third starts anew; a fourth then completes a second pair.
  for (const auto& [gaps, found] : std::initializer_list<Case>{
           {{0.1f, 0.3f}, 1}, {{0.1f, 0.7f}, 0}, {{0.1f, 0.2f, 0.2f}, 1}, {{0.1f, 0.2f, 0.2f, 0.2f}, 2}}) {
    SCOPED_TRACE(gaps.size());
    LoginClient client;
    Login& login = client.Open("127.0.0.1:1");
    EXPECT_EQ(DoubleClicksOf(client, login, gaps), found);
  }
}

#ifdef TAVORIL_DEVELOPMENT
// This test and the next are built only with TAVORIL_DEVELOPMENT defined.
TEST(Login, TheDevelopmentSignInWithAnEmptyIdAsksForOneAndConnectsNowhere) {
  LoginClient client;
  loopback::GameServer server;
  server.Start();
  Login& login = client.Open(Address(server));
  client.world.Step();
  login.ConnectToServer();
  client.world.Step();
  EXPECT_TRUE(client.Shows("Log In")) << client.Screen();
  EXPECT_TRUE(client.Shows("ID 입력해주세요.")) << client.Screen();
  // The server is listening, so a count of zero means that no connection was tried, not that one
  // failed.
  EXPECT_EQ(server.Accepted(), 0u);
  EXPECT_TRUE(login.socialLogin);
}

TEST(Login, TheDevelopmentSignInSendsTheTypedIdAndRemembersIt) {
  LoginClient client;
  loopback::GameServer server;
  // The development road sends the typed id in C2S_Login, where the guest and Google roads send
  // C2S_AuthLogin.
  server.ExpectConnect().Expect<NT::C2S_Login>([](const NT::C2S_Login& m) {
    EXPECT_EQ(ReadText(m.AccountID()), "tester-7");
  });
  server.Start();
  Login& login = client.Open(Address(server));
  // One step lets the scene start, so that its input field is ready for the text. The patch and
  // the touch are not needed on this road.
  client.world.Step();
  login.InputText->SetText("tester-7");
  login.ConnectToServer();
  EXPECT_TRUE(client.Run([&] { return server.Done(); }));
  EXPECT_TRUE(server.Failures().empty()) << server.Failures().front();
  EXPECT_EQ(DeviceConfigManager::Instance().GetString(DeviceConfigKey::USER_ID, ""), "tester-7");
  EXPECT_FALSE(login.socialLogin);
}
#endif

}  // namespace
}  // namespace tavoril
