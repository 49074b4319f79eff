#pragma once
// The world: the loop, its clock, the objects of every loaded scene and the routines.
//
// One frame, in this order:
//   1. the frame-start systems, tasks posted to the main thread, then the input systems;
//   2. fixed steps while the accumulator holds a fixed interval (FixedUpdate, the physics systems
//      with their trigger callbacks, then the routines waiting for the fixed step);
//   3. Start (first frame only) and Update, in execution order (Component::ExecutionOrder, then
//      creation order), as FixedUpdate and LateUpdate;
//   4. routines due this frame;
//   5. LateUpdate;
//   6. the animation systems (tweens, animators, particles);
//   7. end-of-frame routines, deferred destroys, scene loads that complete.
//
// Tests run it on a virtual clock; the runner passes the wall clock's deltas into the same Frame.
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {

struct TimeState {
  float deltaTime = 0;          // scaled; the fixed interval inside FixedUpdate
  float unscaledDeltaTime = 0;
  double time = 0;              // scaled seconds since start
  double unscaledTime = 0;
  double fixedTime = 0;
  double realtimeSinceStartup = 0;
  float timeScale = 1;
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 1.0f / 3;
  int64_t frameCount = 0;
  bool inFixedStep = false;
};

// Work that completes over frames (scene loads, HTTP): polled by routines, reported by callback.
struct AsyncOperation {
  bool isDone = false;
  bool succeeded = false;
  float progress = 0;
  bool allowSceneActivation = true;
  std::string error;
};
inline WaitAwaiter Done(std::shared_ptr<AsyncOperation> op) {
  return Until([op = std::move(op)] { return op->isDone; });
}

// A component callback or routine that threw. The frame goes on without it.
struct CallbackFailure {
  std::string path;      // the object's path from its scene root
  std::string callback;  // "Update", "Start", ..., "routine", "routine condition"
  std::string message;
};

enum class SystemPhase { FrameStart, Input, Physics, Animation };
enum class LoadSceneMode { Single, Additive };

class World {
 public:
  struct Options {
    std::filesystem::path dataFolder;  // the persistent data folder
  };
  explicit World(Options options);
  virtual ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The one live world. Main thread only.
  static World& Current();
  static World* TryCurrent();

  // A callback that throws is logged and reported to the exception handler; the rest of the
  // frame still runs, and a routine that throws ends.
  void Frame(float deltaSeconds);
  bool InFrame() const { return inFrame_; }
  void SetExceptionHandler(std::function<void(const CallbackFailure&)> handler) {
    exceptionHandler_ = std::move(handler);
  }

  const TimeState& Time() const { return time_; }
  void SetTimeScale(float scale) { time_.timeScale = scale < 0 ? 0 : scale; }
  void SetFixedDeltaTime(float seconds) { time_.fixedDeltaTime = seconds > 1e-4f ? seconds : 1e-4f; }
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
  int TargetFrameRate() const { return targetFrameRate_; }

  // Runs `task` on the main thread at the start of the next frame. Safe from any thread.
  void Post(std::function<void()> task);
  int AddSystem(SystemPhase phase, std::function<void()> system);
  void RemoveSystem(int id);

  // Objects.
  Object* CreateObject(std::string name, Object* parent = nullptr);
  void Destroy(Object* object);
  void Destroy(Component* component);
  // Destroys at once; never call it on an object whose code is on the stack.
  void DestroyImmediate(Object* object);
  void DontDestroyOnLoad(Object* object);
  // While a build batch is open, Awake and OnEnable wait until it closes, so a tree is complete
  // and wired before its components wake (templates and scene builders use it).
  void BeginBuild() { ++buildDepth_; }
  void EndBuild();

  template <typename T>
  T* FindObjectOfType() const {
    for (auto* scene : LoadedScenes(true))
      for (auto* root : scene->Roots())
        for (auto* t : root->GetComponentsInChildren<T>(false))
          if (!t->IsDestroying()) return t;
    return nullptr;
  }

  // Scenes.
  using SceneBuilder = std::function<void(Scene&)>;
  void RegisterScene(const std::string& name, SceneBuilder builder);
  bool IsSceneRegistered(const std::string& name) const;
  std::vector<std::string> RegisteredScenes() const;
  // Loads a registered scene. Outside a frame it happens at once; inside one it completes at the
  // end of the frame. An unknown name fails: false and an error line. A builder that throws fails
  // too (false when it happened at once): the half-built scene is unloaded.
  bool LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  // Completes over frames with progress; the operation reports failure for an unknown name or a
  // builder that throws.
  std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                 LoadSceneMode mode = LoadSceneMode::Single);
  bool UnloadScene(const std::string& name);
  // Moves every root of `source` into `destination` and unloads `source`.
  bool MergeScenes(const std::string& source, const std::string& destination);
  Scene* ActiveScene() const;
  bool SetActiveScene(const std::string& name);
  Scene* GetScene(const std::string& name) const;
  // Loaded scenes in load order; the survive-scene-change scene last when asked for.
  std::vector<Scene*> LoadedScenes(bool includePersistent = false) const;
  Scene* PersistentScene() const { return persistent_.get(); }
  std::function<void(const std::string&)> onSceneLoaded;

  // Routines.
  RoutineHandle StartRoutine(Component* host, Routine routine);
  void StopAllRoutines(Component* host);
  size_t RunningRoutineCount() const;

  // Application.
  const std::filesystem::path& DataFolder() const { return options_.dataFolder; }
  // Runs every component's quit hook once and marks the application as quitting.
  void Quit();
  bool QuitRequested() const { return quitRequested_; }

 protected:
  TimeState time_;

 private:
  friend class Object;
  friend class Component;
  friend class RoutineHandle;
  friend struct WaitAwaiter;
  friend struct Routine::Awaiter;

  void Register(std::shared_ptr<Component> component);
  void ExecutionOrderChanged(Component* component);
  void Unlist(Component* component);
  void CompactLists();
  // Runs one callback of `component`, catching and reporting what it throws.
  template <typename F>
  void Guarded(Component* component, const char* callback, F&& f);
  void ReportFailure(const Object* object, const char* callback, std::exception_ptr error);
  template <typename F>
  void RunPhase(Component::List list, const char* callback, F&& f);
  void Wake(Component* component);
  void OnActivated(Component* component);
  void OnDeactivated(Component* component);
  void DestroyNow(Object* object);
  void DestroyComponentNow(Component* component);
  void RunStarts();
  void ListForFrames(Component* c);
  void SortFrameLists();
  void ResumeRoutines(Wait::Kind phase);
  void Resume(RoutineEntry& entry);
  bool RoutineDue(RoutineEntry& entry, Wait::Kind phase);
  void ReapRoutines();
  void RunPostedTasks();
  void RunSystems(SystemPhase phase);
  void CompleteSceneLoads();
  // False when the builder threw; `error` then says why.
  bool DoLoadScene(const std::string& name, LoadSceneMode mode, std::string* error = nullptr);
  void UnloadSceneNow(Scene& scene);

  Options options_;
  bool inFrame_ = false;
  bool quitRequested_ = false;
  int targetFrameRate_ = 60;
  int buildDepth_ = 0;
  double fixedAccumulator_ = 0;

  std::mutex postedMutex_;
  std::vector<std::function<void()>> posted_;
  struct System {
    int id;
    SystemPhase phase;
    std::function<void()> run;
  };
  std::vector<System> systems_;
  int nextSystemId_ = 1;

  std::function<void(const CallbackFailure&)> exceptionHandler_;

  // Every component in creation order, and those with each per-frame callback in execution
  // order; a destroyed one leaves a null until the end of the frame, so a walk by index stays valid.
  std::vector<Component*> lists_[Component::kListCount];
  bool listsHaveHoles_ = false;
  bool framesOutOfOrder_ = false;
  int walking_ = 0;  // walks over the lists in progress
  uint64_t nextOrder_ = 0;
  // Components that became active and enabled and have not started yet, with their order.
  struct PendingStart {
    uint64_t order;
    int executionOrder;  // read again before each pass, as it may change while waiting
    std::weak_ptr<Component> component;
  };
  std::vector<PendingStart> pendingStart_;
  std::vector<PendingStart> startBatch_;
  std::vector<std::weak_ptr<Component>> pendingWake_;
  std::vector<Handle<Object>> pendingDestroy_;
  std::vector<Handle<Component>> pendingComponentDestroy_;
  std::vector<std::shared_ptr<RoutineEntry>> routines_;
  // Routines that began waiting for the fixed step or the end of the frame since its last walk.
  int fixedStepWaits_ = 0;
  int endOfFrameWaits_ = 0;

  std::map<std::string, SceneBuilder> sceneBuilders_;
  std::vector<std::unique_ptr<Scene>> scenes_;
  std::unique_ptr<Scene> persistent_;
  Scene* activeScene_ = nullptr;
  struct PendingLoad {
    std::string name;
    LoadSceneMode mode;
    std::shared_ptr<AsyncOperation> op;
    int framesSeen;
  };
  std::vector<PendingLoad> pendingLoads_;
};

// Shortcuts onto the current world.
inline const TimeState& Time() { return World::Current().Time(); }
inline void Destroy(Object* object) { World::Current().Destroy(object); }
inline void Destroy(Component* component) { World::Current().Destroy(component); }

}  // namespace engine
