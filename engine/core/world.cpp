#include "engine/core/world.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/scene/templates.h"

namespace engine {

struct RoutineEntry {
  Routine::Handle handle;
  std::weak_ptr<Component> host;
  Component* hostRaw = nullptr;
  bool running = false;  // inside resume: frames must not be destroyed now
  bool finished = false;
  bool stopped = false;

  ~RoutineEntry() {
    if (handle) handle.destroy();
  }
  bool Alive() const { return !finished && !stopped && !host.expired(); }
};

namespace {
World* gCurrent = nullptr;
}

void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    log::Error("routine failed: {}", e.what());
  } catch (...) {
    log::Error("routine failed with an unknown exception");
  }
}

bool RoutineHandle::IsRunning() const {
  auto e = entry_.lock();
  return e && e->Alive();
}

void RoutineHandle::Stop() {
  if (auto e = entry_.lock()) e->stopped = true;
}

void WaitAwaiter::await_suspend(Routine::Handle h) {
  auto& world = World::Current();
  auto& p = h.promise();
  p.wait = std::move(wait);
  p.awaitFrame = world.Time().frameCount;
  if (p.wait.kind == Wait::Kind::ScaledSeconds) p.deadline = world.Time().time + p.wait.seconds;
  if (p.wait.kind == Wait::Kind::RealSeconds) p.deadline = world.Time().unscaledTime + p.wait.seconds;
}

bool Routine::Awaiter::await_suspend(Routine::Handle parent) {
  Component* host = parent.promise().entry ? parent.promise().entry->hostRaw : nullptr;
  running = World::Current().StartRoutine(host, std::move(child));
  if (!running.IsRunning()) return false;
  auto& p = parent.promise();
  p.wait = Wait{Wait::Kind::Condition, 0, 0, [r = running] { return !r.IsRunning(); }};
  p.awaitFrame = World::Current().Time().frameCount - 1;  // the child may end this very frame
  return true;
}

World::World(Options options) : options_(std::move(options)) {
  if (gCurrent) throw std::logic_error("a World already exists");
  gCurrent = this;
  for (auto& [name, builder] : SceneRegistry::All()) sceneBuilders_[name] = builder;
  persistent_ = std::make_unique<Scene>("DontDestroyOnLoad");
  scenes_.push_back(std::make_unique<Scene>("Untitled"));
  activeScene_ = scenes_.back().get();
}

World::~World() {
  // Quit hooks, then every object goes with its lifecycle, then the routine frames.
  for (auto& scene : scenes_) UnloadSceneNow(*scene);
  UnloadSceneNow(*persistent_);
  for (auto& r : routines_) r->stopped = true;
  routines_.clear();
  scenes_.clear();
  persistent_.reset();
  gCurrent = nullptr;
}

World& World::Current() {
  if (!gCurrent) throw std::logic_error("no World is running");
  return *gCurrent;
}
World* World::TryCurrent() { return gCurrent; }

void World::Post(std::function<void()> task) {
  std::lock_guard lock(postedMutex_);
  posted_.push_back(std::move(task));
}

int World::AddSystem(SystemPhase phase, std::function<void()> system) {
  systems_.push_back({nextSystemId_, phase, std::move(system)});
  return nextSystemId_++;
}

void World::RemoveSystem(int id) {
  std::erase_if(systems_, [id](const System& s) { return s.id == id; });
}

Object* World::CreateObject(std::string name, Object* parent) {
  auto object = std::shared_ptr<Object>(new Object(std::move(name)));
  Object* raw = object.get();
  if (parent) {
    raw->parent_ = parent;
    raw->activeInHierarchy_ = parent->activeInHierarchy_;
    parent->children_.push_back(std::move(object));
  } else {
    raw->scene_ = activeScene_;
    activeScene_->roots_.push_back(std::move(object));
  }
  return raw;
}

void World::Register(std::shared_ptr<Component> component) {
  Component* raw = component.get();
  components_.push_back(component);
  if (buildDepth_ > 0) {
    pendingWake_.push_back(component);
    return;
  }
  if (raw->object_->ActiveInHierarchy()) OnActivated(raw);
}

void World::EndBuild() {
  if (buildDepth_ == 0 || --buildDepth_ > 0) return;
  auto pending = std::move(pendingWake_);
  pendingWake_.clear();
  for (auto& w : pending)
    if (auto c = w.lock(); c && !c->destroyed_ && c->object_->ActiveInHierarchy()) OnActivated(c.get());
}

void World::Wake(Component* c) {
  if (c->awoken_) return;
  c->awoken_ = true;
  c->Awake();
}

void World::OnActivated(Component* c) {
  if (buildDepth_ > 0) {
    pendingWake_.push_back(c->weak_from_this());
    return;
  }
  Wake(c);
  if (c->enabled_ && !c->onEnableCalled_ && c->object_->ActiveInHierarchy() && !c->destroyed_) {
    c->onEnableCalled_ = true;
    c->OnEnable();
  }
}

void World::OnDeactivated(Component* c) {
  // An inactive object runs no routines.
  if (!c->object_->ActiveInHierarchy()) StopAllRoutines(c);
  if (c->onEnableCalled_) {
    c->onEnableCalled_ = false;
    c->OnDisable();
  }
}

void World::Destroy(Object* object) {
  if (!object || object->destroying_) return;
  std::vector<Object*> stack{object};
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    o->destroying_ = true;
    for (auto& c : o->components_) c->destroying_ = true;
    for (auto& ch : o->children_) stack.push_back(ch.get());
  }
  if (!inFrame_) {
    DestroyNow(object);
    return;
  }
  pendingDestroy_.push_back(object->GetHandle());
}

void World::Destroy(Component* component) {
  if (!component || component->destroying_) return;
  component->destroying_ = true;
  if (!inFrame_) {
    DestroyComponentNow(component);
    return;
  }
  pendingComponentDestroy_.push_back(component->GetHandle());
}

void World::DestroyImmediate(Object* object) {
  if (object) DestroyNow(object);
}

void World::DestroyComponentNow(Component* c) {
  if (c->destroyed_) return;
  auto keep = c->shared_from_this();
  if (c->onEnableCalled_) {
    c->onEnableCalled_ = false;
    c->OnDisable();
  }
  StopAllRoutines(c);
  c->destroyed_ = true;
  if (c->awoken_) c->OnDestroy();
  auto& list = c->object_->components_;
  list.erase(std::remove(list.begin(), list.end(), keep), list.end());
}

void World::DestroyNow(Object* object) {
  auto keep = object->shared_from_this();
  // Every object of the subtree: OnDisable for all first, then OnDestroy.
  std::vector<std::shared_ptr<Object>> subtree{keep};
  for (size_t i = 0; i < subtree.size(); ++i) {
    subtree[i]->destroying_ = true;
    for (auto& ch : subtree[i]->children_) subtree.push_back(ch);
  }
  for (auto& o : subtree)
    for (auto& c : std::vector(o->components_))
      if (c->onEnableCalled_) {
        c->onEnableCalled_ = false;
        c->OnDisable();
      }
  for (auto& o : subtree)
    for (auto& c : std::vector(o->components_)) {
      if (c->destroyed_) continue;
      StopAllRoutines(c.get());
      c->destroyed_ = true;
      if (c->awoken_) c->OnDestroy();
    }
  object->DetachFromOwner();
}

void World::DontDestroyOnLoad(Object* object) {
  if (!object) return;
  Object* root = object->Root();
  if (root->scene_ == persistent_.get()) return;
  auto self = root->DetachFromOwner();
  root->scene_ = persistent_.get();
  persistent_->roots_.push_back(std::move(self));
}

template <typename F>
void World::ForEachLiveComponent(F&& f) {
  size_t count = components_.size();
  for (size_t i = 0; i < count; ++i) {
    auto c = components_[i].lock();
    if (c && c->IsActiveAndEnabled() && !c->destroying_) f(*c);
  }
}

void World::RunStarts() {
  ForEachLiveComponent([](Component& c) {
    if (!c.started_) {
      c.started_ = true;
      c.Start();
    }
  });
}

void World::Frame(float dt) {
  if (dt < 0) dt = 0;
  inFrame_ = true;
  time_.frameCount++;
  time_.unscaledDeltaTime = dt;
  time_.unscaledTime += dt;
  time_.realtimeSinceStartup += dt;
  float scaled = std::min(dt, time_.maximumDeltaTime) * time_.timeScale;
  time_.deltaTime = scaled;
  time_.time += scaled;

  RunPostedTasks();
  RunSystems(SystemPhase::Input);

  RunStarts();
  fixedAccumulator_ += scaled;
  const double fixed = time_.fixedDeltaTime;
  for (int steps = 0; fixedAccumulator_ + 1e-9 >= fixed && steps < 64; ++steps) {
    fixedAccumulator_ -= fixed;
    time_.fixedTime += fixed;
    time_.inFixedStep = true;
    time_.deltaTime = static_cast<float>(fixed);
    ForEachLiveComponent([](Component& c) { c.FixedUpdate(); });
    ResumeRoutines(Wait::Kind::FixedStep);
    time_.inFixedStep = false;
    time_.deltaTime = scaled;
  }
  if (fixedAccumulator_ > fixed) fixedAccumulator_ = 0;  // far behind: drop the backlog

  RunStarts();
  ForEachLiveComponent([](Component& c) {
    if (c.started_) c.Update();
  });
  ResumeRoutines(Wait::Kind::None);
  ForEachLiveComponent([](Component& c) {
    if (c.started_) c.LateUpdate();
  });
  RunSystems(SystemPhase::Animation);

  ResumeRoutines(Wait::Kind::EndOfFrame);
  auto destroys = std::move(pendingDestroy_);
  pendingDestroy_.clear();
  for (auto& h : destroys)
    if (auto* o = h.get()) DestroyNow(o);
  auto componentDestroys = std::move(pendingComponentDestroy_);
  pendingComponentDestroy_.clear();
  for (auto& h : componentDestroys)
    if (auto* c = h.get()) DestroyComponentNow(c);
  CompleteSceneLoads();
  ReapRoutines();
  std::erase_if(components_, [](const std::weak_ptr<Component>& w) { return w.expired(); });
  inFrame_ = false;
}

void World::RunPostedTasks() {
  std::vector<std::function<void()>> tasks;
  {
    std::lock_guard lock(postedMutex_);
    tasks.swap(posted_);
  }
  for (auto& t : tasks) {
    try {
      t();
    } catch (const std::exception& e) {
      log::Error("posted task failed: {}", e.what());
    }
  }
}

void World::RunSystems(SystemPhase phase) {
  auto systems = systems_;
  for (auto& s : systems)
    if (s.phase == phase) s.run();
}

RoutineHandle World::StartRoutine(Component* host, Routine routine) {
  if (!routine) return {};
  if (!host || host->destroyed_ || !host->object_->ActiveInHierarchy()) {
    log::Warn("routine not started: its host {} is inactive or gone", host ? host->Name() : "(none)");
    return {};
  }
  auto entry = std::make_shared<RoutineEntry>();
  entry->handle = routine.Release();
  entry->host = host->weak_from_this();
  entry->hostRaw = host;
  entry->handle.promise().entry = entry.get();
  routines_.push_back(entry);
  Resume(*entry);
  return RoutineHandle(entry);
}

void World::Resume(RoutineEntry& e) {
  e.running = true;
  e.handle.resume();
  e.running = false;
  if (e.handle.done()) e.finished = true;
}

void World::StopAllRoutines(Component* host) {
  for (auto& r : routines_)
    if (r->hostRaw == host) r->stopped = true;
}

size_t World::RunningRoutineCount() const {
  return std::count_if(routines_.begin(), routines_.end(), [](auto& r) { return r->Alive(); });
}

void World::ResumeRoutines(Wait::Kind phase) {
  size_t count = routines_.size();
  for (size_t i = 0; i < count; ++i) {
    auto entry = routines_[i];  // a copy: resuming may start routines and grow the list
    if (!entry->Alive() || entry->running) continue;
    auto& p = entry->handle.promise();
    bool due = false;
    switch (p.wait.kind) {
      case Wait::Kind::FixedStep:
        due = phase == Wait::Kind::FixedStep;
        break;
      case Wait::Kind::EndOfFrame:
        due = phase == Wait::Kind::EndOfFrame;
        break;
      case Wait::Kind::Frames:
        due = phase == Wait::Kind::None && time_.frameCount >= p.awaitFrame + p.wait.frames;
        break;
      case Wait::Kind::ScaledSeconds:
        due = phase == Wait::Kind::None && time_.frameCount > p.awaitFrame && time_.time + 1e-9 >= p.deadline;
        break;
      case Wait::Kind::RealSeconds:
        due = phase == Wait::Kind::None && time_.frameCount > p.awaitFrame &&
              time_.unscaledTime + 1e-9 >= p.deadline;
        break;
      case Wait::Kind::Condition:
        due = phase == Wait::Kind::None && time_.frameCount > p.awaitFrame && p.wait.condition();
        break;
      case Wait::Kind::None:
        due = phase == Wait::Kind::None;
        break;
    }
    if (due && entry->Alive()) Resume(*entry);
  }
}

void World::ReapRoutines() {
  std::erase_if(routines_, [](const std::shared_ptr<RoutineEntry>& r) { return !r->running && !r->Alive(); });
}

void World::Quit() {
  if (quitRequested_) return;
  quitRequested_ = true;
  auto comps = components_;
  for (auto& w : comps)
    if (auto c = w.lock(); c && !c->destroyed_ && c->awoken_) c->OnApplicationQuit();
}

// Scenes.

void World::RegisterScene(const std::string& name, SceneBuilder builder) { sceneBuilders_[name] = std::move(builder); }

bool World::IsSceneRegistered(const std::string& name) const { return sceneBuilders_.count(name) > 0; }

std::vector<std::string> World::RegisteredScenes() const {
  std::vector<std::string> names;
  for (auto& [n, _] : sceneBuilders_) names.push_back(n);
  return names;
}

bool World::LoadScene(const std::string& name, LoadSceneMode mode) {
  if (!IsSceneRegistered(name)) {
    log::Error("scene '{}' is not registered", name);
    return false;
  }
  if (!inFrame_) {
    DoLoadScene(name, mode);
    return true;
  }
  pendingLoads_.push_back({name, mode, nullptr, 0});
  return true;
}

std::shared_ptr<AsyncOperation> World::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
  auto op = std::make_shared<AsyncOperation>();
  if (!IsSceneRegistered(name)) {
    log::Error("scene '{}' is not registered", name);
    op->isDone = true;
    op->error = "scene not registered: " + name;
    return op;
  }
  pendingLoads_.push_back({name, mode, op, 0});
  return op;
}

void World::CompleteSceneLoads() {
  auto loads = std::move(pendingLoads_);
  pendingLoads_.clear();
  for (auto& load : loads) {
    if (load.op) {
      // An asynchronous load reports 0.9 at the end of its first frame and completes on the next,
      // or later while activation is held back.
      if (load.framesSeen++ == 0 || !load.op->allowSceneActivation) {
        load.op->progress = 0.9f;
        pendingLoads_.push_back(std::move(load));
        continue;
      }
    }
    DoLoadScene(load.name, load.mode);
    if (load.op) {
      load.op->progress = 1;
      load.op->succeeded = true;
      load.op->isDone = true;
    }
  }
}

void World::DoLoadScene(const std::string& name, LoadSceneMode mode) {
  if (mode == LoadSceneMode::Single) {
    for (auto& s : scenes_) UnloadSceneNow(*s);
    scenes_.clear();
  }
  scenes_.push_back(std::make_unique<Scene>(name));
  Scene* scene = scenes_.back().get();
  Scene* previousActive = activeScene_;
  activeScene_ = scene;
  BeginBuild();
  try {
    sceneBuilders_.at(name)(*scene);
  } catch (const std::exception& e) {
    log::Error("scene '{}' failed to build: {}", name, e.what());
  }
  EndBuild();
  if (mode == LoadSceneMode::Additive && previousActive) activeScene_ = previousActive;
  log::Info("scene loaded: {}", name);
  if (onSceneLoaded) onSceneLoaded(name);
}

void World::UnloadSceneNow(Scene& scene) {
  for (auto& root : std::vector(scene.roots_)) DestroyNow(root.get());
  scene.loaded_ = false;
}

bool World::UnloadScene(const std::string& name) {
  auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](auto& s) { return s->Name() == name; });
  if (it == scenes_.end() || scenes_.size() == 1) return false;
  UnloadSceneNow(**it);
  bool wasActive = activeScene_ == it->get();
  scenes_.erase(it);
  if (wasActive) activeScene_ = scenes_.front().get();
  return true;
}

bool World::MergeScenes(const std::string& source, const std::string& destination) {
  Scene* src = GetScene(source);
  Scene* dst = GetScene(destination);
  if (!src || !dst || src == dst) return false;
  for (auto& root : src->roots_) {
    root->scene_ = dst;
    dst->roots_.push_back(root);
  }
  src->roots_.clear();
  return UnloadScene(source);
}

Scene* World::ActiveScene() const { return activeScene_; }

bool World::SetActiveScene(const std::string& name) {
  Scene* s = GetScene(name);
  if (!s) return false;
  activeScene_ = s;
  return true;
}

Scene* World::GetScene(const std::string& name) const {
  for (auto& s : scenes_)
    if (s->Name() == name) return s.get();
  return nullptr;
}

std::vector<Scene*> World::LoadedScenes(bool includePersistent) const {
  std::vector<Scene*> out;
  for (auto& s : scenes_) out.push_back(s.get());
  if (includePersistent) out.push_back(persistent_.get());
  return out;
}

}  // namespace engine
