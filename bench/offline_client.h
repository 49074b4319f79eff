#pragma once
// A client for the battle benchmarks: its network managers up and no connection, so requests
// fail to leave, as they would with the server gone.
#include "app/pool/object_pool_manager.h"
#include "net/network_manager.h"
#include "net/session_manager.h"
#include "testing/test_world.h"

namespace tavoril::bench {

struct OfflineClient {
  engine::TestWorld world;
  OfflineClient() {
    NetworkManager::Instance()->InitOnce();
    SessionManager::Instance()->Init();
    world.Step();
  }
  ~OfflineClient() {
    ResetNetworkManagers();
    world.Step();
    ObjectPoolManager::Reset();
  }
};

}  // namespace tavoril::bench
