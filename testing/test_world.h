#pragma once
// A world on a virtual clock with its own temporary data folder: time moves only when the test
// says so.
#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/world.h"

namespace engine {

namespace detail {
struct TempFolder {
  TempFolder();
  ~TempFolder();
  std::filesystem::path path;
};
}  // namespace detail

class TestWorld : private detail::TempFolder, public World {
 public:
  static constexpr float kFrame = 1.0f / 60;

  TestWorld();
  ~TestWorld() override;

  void Step(float frameDt = kFrame) { Frame(frameDt); }
  // Runs frames of frameDt, the last one shorter when `seconds` is not a multiple of it.
  void Advance(double seconds, float frameDt = kFrame);
  // Runs frames until `done` holds or maxSeconds of virtual time have passed; true when it holds.
  bool RunUntil(const std::function<bool()>& done, double maxSeconds, float frameDt = kFrame);

  // An object with a plain component that can host routines.
  Handle<Behaviour> Spawn(std::string name, Object* parent = nullptr);
  using World::Destroy;
  template <typename T>
  void Destroy(const Handle<T>& h) {
    if (auto* c = h.get()) World::Destroy(&c->GetObject());
  }
};

}  // namespace engine
