/*
 * Runs a World by hand for tests, where time passes through Frame calls alone. The folder is a
 * private base listed before World, so it exists when World's constructor takes its path and is
 * removed after World's destructor has finished.
 */
#include "testing/test_world.h"

#include <unistd.h>

#include <atomic>

#include "engine/core/random.h"

namespace engine {

namespace detail {
TempFolder::TempFolder() {
  static std::atomic<int> counter{0};
  path = std::filesystem::temp_directory_path() /
         ("tavoril-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  // A folder left by an earlier process with the same pid would otherwise bring its files into
  // this test.
  std::filesystem::remove_all(path);
  std::filesystem::create_directories(path);
}
TempFolder::~TempFolder() {
  // The error_code form keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path, ec);
}
}  // namespace detail

TestWorld::TestWorld() : World(Options{detail::TempFolder::path}) { Random::Seed(1); }

TestWorld::~TestWorld() = default;

void TestWorld::Advance(double seconds, float frameDt) {
  double left = seconds;
  // The tolerance drops the rounding remainder of the repeated subtraction, which would otherwise
  // run as one more tiny frame.
  while (left > 1e-7) {
    float dt = left >= frameDt ? frameDt : static_cast<float>(left);
    Frame(dt);
    left -= dt;
  }
}

bool TestWorld::RunUntil(const std::function<bool()>& done, double maxSeconds, float frameDt) {
  double spent = 0;
  while (!done()) {
    if (spent >= maxSeconds) return false;
    Frame(frameDt);
    spent += frameDt;
  }
  return true;
}

Handle<Behaviour> TestWorld::Spawn(std::string name, Object* parent) {
  auto* o = CreateObject(std::move(name), parent);
  return HandleOf(o->AddComponent<Behaviour>());
}

}  // namespace engine
