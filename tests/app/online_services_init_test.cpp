/*
 * Checks that OnlineServicesInit makes one dependency check and subscribes to "ALL" when the
 * services are available, and logs the status otherwise. The answer comes a world step after the
 * start, so two steps are needed.
 */
#include "app/services/online_services_init.h"

#include <gtest/gtest.h>

#include "app/services/push_messaging.h"
#include "engine/core/log.h"
#include "testing/test_world.h"

namespace tavoril {
namespace {

TEST(OnlineServicesInit, SubscribesToAllOnceTheServicesAreAvailable) {
  for (auto [status, subscribed] : std::initializer_list<std::pair<DependencyStatus, bool>>{
           {DependencyStatus::Available, true}, {DependencyStatus::UnavailableMissing, false}}) {
    // The service is shared by the process, so without this the second pass would count two
    // checks.
    PushMessaging::Reset();
    engine::TestWorld world;
    engine::log::Capture log;
    PushMessaging::Instance().nextCheckResult = status;
    world.CreateObject("Start")->AddComponent<OnlineServicesInit>();
    world.Step();
    EXPECT_TRUE(PushMessaging::Instance().Subscriptions().empty());  // the check answers later
    world.Step();
    EXPECT_EQ(PushMessaging::Instance().DependencyChecks(), 1);
    EXPECT_EQ(PushMessaging::Instance().Subscriptions() == std::vector<std::string>{"ALL"}, subscribed);
    EXPECT_EQ(log.Contains("UnavailableMissing"), !subscribed);
    PushMessaging::Instance().DeliverToken("secret-token-123");
    PushMessaging::Instance().DeliverMessage({"sender", "title", {{"k", "v"}}});
    // Holds in both passes: a delivered token must not show up in the log.
    EXPECT_FALSE(log.Contains("secret-token-123"));
  }
  PushMessaging::Reset();
}

}  // namespace
}  // namespace tavoril
