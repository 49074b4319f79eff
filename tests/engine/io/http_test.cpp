// The HTTP client against the loopback host: bodies, statuses, files, cancel.
#include "engine/io/http.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "app/system_def.h"
#include "app/patch/web_request_manager.h"
#include "engine/io/files.h"
#include "testing/loopback_http_host.h"
#include "testing/test_world.h"

namespace engine::io {
namespace {

class HttpTest : public ::testing::Test {
 protected:
  void SetUp() override { std::filesystem::create_directories(root_); }
  bool Finish(const std::shared_ptr<HttpOperation>& op) {
    return world_.RunUntil(
        [&] {
          WaitForHttpTransfers(world_, std::chrono::seconds(5));
          return op->isDone;
        },
        1);
  }

  TestWorld world_;
  std::filesystem::path root_ = world_.DataFolder() / "served";
  loopback::HttpHost host_{root_};
};

TEST_F(HttpTest, GetAndDownloadReportStatusBodyAndFile) {
  ASSERT_TRUE(WriteFileAtomic(root_ / "a b.txt", "hello"));
  auto get = HttpGet(world_, host_.Address() + "/" + UrlEncodePath("a b.txt"));
  EXPECT_FALSE(get->isDone);  // completes on the main thread, in a frame
  ASSERT_TRUE(Finish(get));
  EXPECT_TRUE(get->Ok());
  EXPECT_EQ(get->body, "hello");
  EXPECT_EQ(get->CurrentProgress(), 1.0f);

  auto missing = HttpGet(world_, host_.Address() + "/none");
  ASSERT_TRUE(Finish(missing));
  EXPECT_EQ(missing->responseCode, 404);
  EXPECT_FALSE(missing->networkError);
  EXPECT_FALSE(missing->Ok());

  auto file = world_.DataFolder() / "out.bin";
  auto download = HttpDownload(world_, host_.Address() + "/a%20b.txt", file);
  ASSERT_TRUE(Finish(download));
  EXPECT_TRUE(download->Ok());
  EXPECT_EQ(ReadFile(file), "hello");

  // A failed download leaves the file it would have replaced alone.
  auto failed = HttpDownload(world_, host_.Address() + "/none", file);
  ASSERT_TRUE(Finish(failed));
  EXPECT_EQ(ReadFile(file), "hello");
}

TEST_F(HttpTest, ACancelledOrCutTransferIsANetworkErrorAndLeavesNoFile) {
  ASSERT_TRUE(WriteFileAtomic(root_ / "big", std::string(100000, 'b')));
  host_.AddFault("/big", {.delay = std::chrono::milliseconds(3000), .stallAfter = 1000});
  auto file = world_.DataFolder() / "big";
  auto op = HttpDownload(world_, host_.Address() + "/big", file);
  op->Cancel();
  ASSERT_TRUE(Finish(op));
  EXPECT_TRUE(op->networkError);
  EXPECT_FALSE(std::filesystem::exists(file));

  ASSERT_TRUE(WriteFileAtomic(root_ / "cut", std::string(100000, 'c')));
  host_.AddFault("/cut", {.cutAfter = 500});
  auto cut = HttpGet(world_, host_.Address() + "/cut");
  ASSERT_TRUE(Finish(cut));
  EXPECT_TRUE(cut->networkError);
  EXPECT_EQ(cut->responseCode, 200);
}

TEST_F(HttpTest, AStalledTransferIsAbandonedAndSaysHowLongNothingCame) {
  ASSERT_TRUE(WriteFileAtomic(root_ / "stalled", std::string(10000, 's')));
  host_.AddFault("/stalled", {.delay = std::chrono::milliseconds(4000), .stallAfter = 10});
  auto op = HttpGet(world_, host_.Address() + "/stalled", {.stallSeconds = 0.5});
  ASSERT_TRUE(Finish(op));
  EXPECT_TRUE(op->networkError);
  EXPECT_EQ(op->error, "no data received for 0.5 s");
}

TEST_F(HttpTest, AGetCutShortIsNoSuccessEvenWithStatus200) {
  ASSERT_TRUE(WriteFileAtomic(root_ / "doc.json", std::string(5000, ' ') + "{}"));
  host_.AddFault("/doc.json", {.cutAfter = 100});
  auto root = world_.Spawn("root");
  tavoril::SystemDef::monoCoroutineExcute = HandleOf<Component>(root.get());
  std::optional<tavoril::WEB_REQUEST_ERROR> result;
  std::string text = "unset";
  tavoril::WebRequestManager::SendGet(host_.Address() + "/doc.json",
                                      [&](const tavoril::WEB_REQUEST_ERROR& e, const std::string& t) {
                                        result = e;
                                        text = t;
                                      });
  ASSERT_TRUE(world_.RunUntil(
      [&] {
        WaitForHttpTransfers(world_, std::chrono::seconds(5));
        return result.has_value();
      },
      1));
  EXPECT_EQ(result->responseCode, 200);
  EXPECT_FALSE(result->success);
  EXPECT_TRUE(result->message.has_value());
  EXPECT_EQ(text, "");
  tavoril::SystemDef::monoCoroutineExcute = {};
}

TEST_F(HttpTest, AGetBodyPastItsCapEndsAsANetworkErrorSayingSo) {
  ASSERT_TRUE(WriteFileAtomic(root_ / "doc", std::string(5000, 'd')));
  struct CapCase {
    int64_t cap;
    bool ok;
  };
  for (auto [cap, ok] : std::initializer_list<CapCase>{{4999, false}, {5000, true}, {0, true}}) {
    SCOPED_TRACE(cap);
    auto get = HttpGet(world_, host_.Address() + "/doc", {.maxBodyBytes = cap});
    ASSERT_TRUE(Finish(get));
    EXPECT_EQ(get->Ok(), ok);
    EXPECT_EQ(get->networkError, !ok);
    EXPECT_EQ(get->body.size(), ok ? 5000u : 0u);
    if (!ok) {
      EXPECT_EQ(get->error, "response body exceeds 4999 bytes");
    }
  }
  // The default leaves room for any document the client fetches.
  EXPECT_GE(HttpOptions{}.maxBodyBytes, int64_t{16} << 20);
}

TEST(Http, TransfersStillRunningWhenTheWorldEndsAreCancelled) {
  auto root = std::filesystem::temp_directory_path() / ("tavoril-http-" + std::to_string(::getpid()));
  ASSERT_TRUE(WriteFileAtomic(root / "slow", std::string(10000, 's')));
  loopback::HttpHost host(root);
  host.AddFault("/slow", {.delay = std::chrono::milliseconds(3000), .stallAfter = 10});
  std::shared_ptr<HttpOperation> op;
  {
    TestWorld world;
    op = HttpGet(world, host.Address() + "/slow");
  }  // joins the worker instead of letting it post into a world that is gone
  EXPECT_TRUE(op->isDone);
  EXPECT_TRUE(op->networkError);
  std::filesystem::remove_all(root);
}

TEST(UrlEncodePath, KeepsUnreservedAndSlashes) {
  EXPECT_EQ(UrlEncodePath("assets/table/a_b-c.~1"), "assets/table/a_b-c.~1");
  EXPECT_EQ(UrlEncodePath("a b/%?#"), "a%20b/%25%3F%23");
  EXPECT_EQ(UrlEncodePath("\xED\x95\x9C"), "%ED%95%9C");
}

}  // namespace
}  // namespace engine::io
