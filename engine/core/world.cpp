/*
 * Runs the frame loop for components, coroutines and scenes. A component joins the all-list when
 * registered, wakes when its object is active, queues for Start, and enters the per-frame lists
 * once started; Frame then walks those lists phase by phase. Coroutines sit in shared entries that
 * note what they wait for, and each walk resumes the ones that are due. Within a frame, Destroy
 * calls and scene loads are queued for its end, and removal from a list leaves a null slot that is
 * closed later, so running walks keep valid indices. Everything hangs on the single current World.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <array>
#include <new>
#include <stdexcept>
#include <utility>

#include "engine/core/log.h"
#include "engine/scene/templates.h"

namespace engine {

// Owns the coroutine frame and destroys it with the last shared reference. The world holds entries
// strongly, a RoutineHandle only weakly, and the promise points back with a raw pointer.
struct RoutineEntry {
  Routine::Handle handle;
  std::weak_ptr<Component> host;
  // Compared by address in StopAllRoutines and passed on as the host of awaited child routines.
  Component* hostRaw = nullptr;
  bool running = false;  // inside resume: frames must not be destroyed now
  bool finished = false;
  // Only a mark: the frame itself stays until ReapRoutines drops the entry.
  bool stopped = false;

  ~RoutineEntry() {
    if (handle) handle.destroy();
  }
  bool Alive() const { return !finished && !stopped && !host.expired(); }
};

// ---- Blocks of routines ----

namespace {

// Sizes are kept in classes of whole grains; a larger block goes straight to the allocator, and so
// does every block under the address sanitizer, which then sees each frame on its own.
constexpr std::size_t kBlockGrain = 64;
// With 64-byte grains this keeps blocks of up to 2048 bytes. The number also serves as the class
// that means "not kept".
constexpr std::size_t kBlockClasses = 32;
// What a burst of routines leaves beyond this many blocks of a class goes back to the allocator.
constexpr std::size_t kKeptBlocksPerClass = 512;
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kKeepBlocks = false;
#elif defined(__has_feature)
constexpr bool kKeepBlocks = !__has_feature(address_sanitizer);
#else
constexpr bool kKeepBlocks = true;
#endif

// The link is written into the freed block itself, so a list needs no storage of its own; even the
// smallest class has room for a pointer.
struct FreeBlock {
  FreeBlock* next;
};

struct FreeBlockLists {
  std::array<FreeBlock*, kBlockClasses> heads{};
  std::array<std::size_t, kBlockClasses> counts{};
  ~FreeBlockLists();
};

// Set when this thread's lists are gone: what is freed after them, late in the thread's exit,
// goes straight back.
constinit thread_local bool tBlockListsGone = false;

FreeBlockLists::~FreeBlockLists() {
  // The flag has no destructor, so it can still be read after the lists are gone.
  tBlockListsGone = true;
  // The exchange reads the next link before the block that holds it is deleted.
  for (FreeBlock* head : heads)
    while (head) ::operator delete(std::exchange(head, head->next));
}

FreeBlockLists& BlockLists() {
  thread_local FreeBlockLists lists;
  return lists;
}

// The class of a block of `size` bytes; kBlockClasses for one that is not kept.
std::size_t BlockClass(std::size_t size) {
  // The gone flag is tested here so that callers return before touching BlockLists() after its
  // destruction.
  if (!kKeepBlocks || size == 0 || tBlockListsGone) return kBlockClasses;
  // Sizes 1 to 64 give class 0, 65 gives 1, 2048 gives 31; 2049 gives 32, which is not kept.
  return std::min((size - 1) / kBlockGrain, kBlockClasses);
}

}  // namespace

void* AllocateRoutineBlock(std::size_t size) {
  const std::size_t c = BlockClass(size);
  if (c == kBlockClasses) return ::operator new(size);
  FreeBlockLists& lists = BlockLists();
  if (FreeBlock* block = lists.heads[c]) {
    lists.heads[c] = block->next;
    --lists.counts[c];
    return block;
  }
  // Rounded up to the full class, so that the block can later serve any size of it: a request for
  // 65 bytes takes 128.
  return ::operator new((c + 1) * kBlockGrain);
}

// The size must be the one given at allocation, because the class is worked out from it again. A
// block joins the lists of the thread that frees it, whichever thread allocated it.
void FreeRoutineBlock(void* block, std::size_t size) noexcept {
  const std::size_t c = BlockClass(size);
  if (c == kBlockClasses || BlockLists().counts[c] == kKeptBlocksPerClass) {
    ::operator delete(block);
    return;
  }
  FreeBlockLists& lists = BlockLists();
  lists.heads[c] = ::new (block) FreeBlock{lists.heads[c]};
  ++lists.counts[c];
}

namespace {
World* gCurrent = nullptr;

// Puts the flag back even when an exception leaves the frame; while it is set, Destroy and
// LoadScene queue their work.
struct FrameScope {
  explicit FrameScope(bool& inFrame) : inFrame(inFrame) { inFrame = true; }
  ~FrameScope() { inFrame = false; }
  bool& inFrame;
};

// Counts walks over the component lists, which must not be compacted under them.
struct WalkScope {
  explicit WalkScope(int& depth) : depth(depth) { ++depth; }
  ~WalkScope() { --depth; }
  int& depth;
};
}  // namespace

// False for an empty handle, and as soon as the routine is finished, stopped or without a host,
// even before its entry is reaped.
bool RoutineHandle::IsRunning() const {
  auto e = entry_.lock();
  return e && e->Alive();
}

// Marks only, because a routine may stop itself from inside its own body. It then runs on to its
// next suspension and is not resumed again.
void RoutineHandle::Stop() {
  if (auto e = entry_.lock()) e->stopped = true;
}

// Records the wait in the promise and leaves the resuming to ResumeRoutines. Deadlines count from
// this moment: Seconds(0.5) awaited at time 10 is due at 10.5.
void WaitAwaiter::await_suspend(Routine::Handle h) {
  auto& world = World::Current();
  auto& p = h.promise();
  // Field by field: most waits carry no condition, and moving an empty one costs more than the rest.
  p.wait.kind = wait.kind;
  p.wait.frames = wait.frames;
  p.wait.seconds = wait.seconds;
  // Also entered when only the promise holds a condition, so that an old one and its captures are
  // let go.
  if (wait.condition || p.wait.condition) p.wait.condition = std::move(wait.condition);
  p.awaitFrame = world.Time().frameCount;
  if (p.wait.kind == Wait::Kind::ScaledSeconds) p.deadline = world.Time().time + p.wait.seconds;
  if (p.wait.kind == Wait::Kind::RealSeconds) p.deadline = world.Time().unscaledTime + p.wait.seconds;
  // These two counts let ResumeRoutines skip its walk when nobody waits for that phase.
  if (p.wait.kind == Wait::Kind::FixedStep) ++world.fixedStepWaits_;
  if (p.wait.kind == Wait::Kind::EndOfFrame) ++world.endOfFrameWaits_;
}

// Starts the child at once on the parent's host; it runs to its first wait inside StartRoutine.
bool Routine::Awaiter::await_suspend(Routine::Handle parent) {
  Component* host = parent.promise().entry ? parent.promise().entry->hostRaw : nullptr;
  running = World::Current().StartRoutine(host, std::move(child));
  // Covers a child that finished without waiting and one that could not be started: returning
  // false lets the parent go on at once instead of suspending.
  if (!running.IsRunning()) return false;
  auto& p = parent.promise();
  p.wait = Wait{Wait::Kind::Condition, 0, 0, [r = running] { return !r.IsRunning(); }};
  // In frame 12 this stores 11, so the later-frame test in RoutineDue already passes in frame 12.
  p.awaitFrame = World::Current().Time().frameCount - 1;  // the child may end this very frame
  return true;
}

// At most one World may exist at a time. The scene builders are copied, so RegisterScene on this
// world leaves the registry as it was.
World::World(Options options) : options_(std::move(options)) {
  if (gCurrent) throw std::logic_error("a World already exists");
  gCurrent = this;
  for (auto& [name, builder] : SceneRegistry::All()) sceneBuilders_[name] = builder;
  persistent_ = std::make_unique<Scene>("DontDestroyOnLoad");
  // An active scene must exist from the start, since CreateObject adds parentless objects straight
  // to its roots.
  scenes_.push_back(std::make_unique<Scene>("Untitled"));
  activeScene_ = scenes_.back().get();
}

World::~World() {
  // Quit hooks, then every object goes with its lifecycle, then the routine frames.
  for (auto& scene : scenes_) UnloadSceneNow(*scene);
  // The persistent objects go last, so hooks of the scene objects can still reach them.
  UnloadSceneNow(*persistent_);
  for (auto& r : routines_) r->stopped = true;
  routines_.clear();
  scenes_.clear();
  persistent_.reset();
  // Cleared last, because the hooks and destructors run above may still ask for the current world.
  gCurrent = nullptr;
}

World& World::Current() {
  if (!gCurrent) throw std::logic_error("no World is running");
  return *gCurrent;
}
World* World::TryCurrent() { return gCurrent; }

// The lock covers only the queue, so other threads may post; the task itself runs inside Frame, on
// the thread that calls it.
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

// The parent or, for a root, the active scene owns the object; the returned pointer is a plain
// view of it.
Object* World::CreateObject(std::string name, Object* parent) {
  auto object = std::shared_ptr<Object>(new Object(std::move(name)));
  Object* raw = object.get();
  if (parent) {
    raw->parent_ = parent;
    // A child made under an inactive parent starts inactive, so its components are not woken on
    // registration.
    raw->activeInHierarchy_ = parent->activeInHierarchy_;
    parent->children_.push_back(std::move(object));
    parent->ChildrenChanged();
  } else {
    raw->scene_ = activeScene_;
    activeScene_->roots_.push_back(std::move(object));
  }
  return raw;
}

void World::Register(std::shared_ptr<Component> component) {
  Component* raw = component.get();
  // Creation order: it breaks ties between equal execution orders and tells RunStarts which
  // components are newcomers.
  raw->order_ = nextOrder_++;
  // The per-frame lists take it when it starts: one that never becomes active costs no frame.
  raw->slots_[Component::kAllList] = static_cast<uint32_t>(lists_[Component::kAllList].size());
  lists_[Component::kAllList].push_back(raw);
  // While a tree is being built, waking waits for EndBuild, so that Awake finds the whole tree in
  // place.
  if (buildDepth_ > 0) {
    pendingWake_.push_back(component);
    return;
  }
  if (raw->object_->ActiveInHierarchy()) OnActivated(raw);
}

void World::Unlist(Component* c) {
  for (size_t list = 0; list < Component::kListCount; ++list) {
    uint32_t& slot = c->slots_[list];
    // The check keeps a component that outlived its world off the next world's lists.
    if (slot < lists_[list].size() && lists_[list][slot] == c) {
      // Nulled rather than erased, so the slots of the others and the index of a running walk stay
      // right.
      lists_[list][slot] = nullptr;
      listsHaveHoles_ = true;
    }
    slot = Component::kNoSlot;
  }
}

void World::CompactLists() {
  // Closing holes under a walk would shift components past its index; with a walk on, the flag
  // stays set for a later call.
  if (!listsHaveHoles_ || walking_ > 0) return;
  listsHaveHoles_ = false;
  for (size_t list = 0; list < Component::kListCount; ++list) {
    auto& items = lists_[list];
    size_t kept = 0;
    for (Component* c : items)
      if (c) {
        // Survivors keep their order and learn their new index: in A, null, C the slot of C goes
        // from 2 to 1.
        c->slots_[list] = static_cast<uint32_t>(kept);
        items[kept++] = c;
      }
    items.resize(kept);
  }
}

void World::ReportFailure(const Object* object, const char* callback, std::exception_ptr error) {
  CallbackFailure failure{object ? object->Path() : "(gone)", callback, {}};
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    failure.message = e.what();
  } catch (...) {
    failure.message = "unknown exception";
  }
  log::Error("{} of {} threw: {}", failure.callback, failure.path, failure.message);
  if (exceptionHandler_) {
    auto handler = exceptionHandler_;  // it may replace itself
    handler(failure);
  }
}

// A throw ends only this one callback, and the frame goes on. Flags set before the call stand, so
// a failed Awake or Start is not tried again.
template <typename F>
void World::Guarded(Component* c, const char* callback, F&& f) {
  try {
    f();
  } catch (...) {
    ReportFailure(c->object_, callback, std::current_exception());
  }
}

void World::EndBuild() {
  // Batches nest, and only the end of the outermost one wakes anything.
  if (buildDepth_ == 0 || --buildDepth_ > 0) return;
  // Taken out first, since an Awake may open a batch of its own and add to the queue while this
  // one is walked.
  auto pending = std::move(pendingWake_);
  pendingWake_.clear();
  // A component can be queued twice, by Register and by OnActivated; the flags for awake, enabled
  // and queued make the second pass do nothing.
  for (auto& w : pending)
    if (auto c = w.lock(); c && !c->destroyed_ && c->object_->ActiveInHierarchy()) OnActivated(c.get());
}

void World::Wake(Component* c) {
  if (c->awoken_) return;
  // Set before the call, so that an activation from within Awake does not run it a second time.
  c->awoken_ = true;
  Guarded(c, "Awake", [c] { c->Awake(); });
}

void World::OnActivated(Component* c) {
  if (buildDepth_ > 0) {
    pendingWake_.push_back(c->weak_from_this());
    return;
  }
  // Queued before Awake and OnEnable, which may destroy it; the start checks again.
  if (c->enabled_ && !c->started_ && !c->startQueued_ && !c->destroyed_) {
    c->startQueued_ = true;
    pendingStart_.push_back({c->order_, c->executionOrder_, c->weak_from_this()});
  }
  // Awake runs even for a disabled component; only OnEnable and Start depend on being enabled.
  Wake(c);
  // All tested again after Awake, which may have disabled, deactivated or destroyed the component.
  if (c->enabled_ && !c->onEnableCalled_ && c->object_->ActiveInHierarchy() && !c->destroyed_) {
    c->onEnableCalled_ = true;
    Guarded(c, "OnEnable", [c] { c->OnEnable(); });
  }
}

// Disabling a component alone leaves its routines running; they stop here only when its object is
// inactive. OnDisable is told only if OnEnable was.
void World::OnDeactivated(Component* c) {
  // An inactive object runs no routines.
  if (!c->object_->ActiveInHierarchy()) StopAllRoutines(c);
  if (c->onEnableCalled_) {
    c->onEnableCalled_ = false;
    Guarded(c, "OnDisable", [c] { c->OnDisable(); });
  }
}

void World::Destroy(Object* object) {
  if (!object || object->destroying_) return;
  // Marks the whole subtree at once, so that phases and starts skip its components for the rest of
  // the frame, though the objects still exist.
  std::vector<Object*> stack{object};
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    o->destroying_ = true;
    for (auto& c : o->components_) c->destroying_ = true;
    for (auto& ch : o->children_) stack.push_back(ch.get());
  }
  // Going already: what looks at its parent's children no longer counts it.
  if (object->parent_) object->parent_->ChildrenChanged();
  if (!inFrame_) {
    DestroyNow(object);
    return;
  }
  // Queued as a handle and tested when it is used, because DestroyImmediate may take the object
  // before the frame ends.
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

// Does not wait for the end of the frame. A phase walk bears this because Unlist nulls the slot
// and the walk compares it before touching the component again.
void World::DestroyImmediate(Object* object) {
  if (object) DestroyNow(object);
}

void World::DestroyComponentNow(Component* c) {
  if (c->destroyed_) return;
  // Erasing the component from its object below may drop the last other reference, while it is
  // still in use here.
  auto keep = c->shared_from_this();
  if (c->onEnableCalled_) {
    c->onEnableCalled_ = false;
    Guarded(c, "OnDisable", [c] { c->OnDisable(); });
  }
  StopAllRoutines(c);
  // Set before OnDestroy, so that a destroy of the same component from within the hook returns at
  // the top.
  c->destroyed_ = true;
  c->object_->ComponentsChanged();
  Unlist(c);
  // OnDestroy is the counterpart of Awake: a component that never woke is not told.
  if (c->awoken_) Guarded(c, "OnDestroy", [c] { c->OnDestroy(); });
  auto& list = c->object_->components_;
  list.erase(std::remove(list.begin(), list.end(), keep), list.end());
}

void World::DestroyNow(Object* object) {
  auto keep = object->shared_from_this();
  // Every object of the subtree: OnDisable for all first, then OnDestroy.
  std::vector<std::shared_ptr<Object>> subtree{keep};
  // Walked by index because the vector grows on the way; parents come before their children.
  for (size_t i = 0; i < subtree.size(); ++i) {
    subtree[i]->destroying_ = true;
    for (auto& ch : subtree[i]->children_) subtree.push_back(ch);
  }
  // The component lists are copied, since a callback may add or remove components during the walk.
  for (auto& o : subtree)
    for (auto& c : std::vector(o->components_))
      if (c->onEnableCalled_) {
        c->onEnableCalled_ = false;
        Guarded(c.get(), "OnDisable", [&c] { c->OnDisable(); });
      }
  for (auto& o : subtree)
    for (auto& c : std::vector(o->components_)) {
      // An earlier OnDisable or OnDestroy may have destroyed this one already.
      if (c->destroyed_) continue;
      StopAllRoutines(c.get());
      c->destroyed_ = true;
      o->ComponentsChanged();
      Unlist(c.get());
      if (c->awoken_) Guarded(c.get(), "OnDestroy", [&c] { c->OnDestroy(); });
    }
  // Detached last, so the hooks still see the tree in its place; the owner's reference goes here.
  object->DetachFromOwner();
}

// Works on the root: called for a child, it moves the whole tree the child belongs to.
void World::DontDestroyOnLoad(Object* object) {
  if (!object) return;
  Object* root = object->Root();
  if (root->scene_ == persistent_.get()) return;
  auto self = root->DetachFromOwner();
  root->scene_ = persistent_.get();
  persistent_->roots_.push_back(std::move(self));
}

// Only notes the change; sorting waits for RunStarts, so a phase in progress is not reordered. A
// component not yet listed needs nothing, as its key is read when it is listed.
void World::ExecutionOrderChanged(Component* c) {
  for (size_t list = Component::kAllList + 1; list < Component::kListCount; ++list)
    if (c->slots_[list] != Component::kNoSlot) framesOutOfOrder_ = true;
}

void World::RunStarts() {
  if (pendingStart_.empty()) {
    if (framesOutOfOrder_) SortFrameLists();
    return;
  }
  // Components created by a Start wait for the next pass; those it enables start in this one.
  const uint64_t created = nextOrder_;
  auto byOrder = [](const PendingStart& a, const PendingStart& b) {
    return a.executionOrder != b.executionOrder ? a.executionOrder < b.executionOrder : a.order < b.order;
  };
  auto waits = [created](const PendingStart& p) { return p.order >= created; };
  do {
    // Swapped, so that Starts can queue more while the batch is walked, and both vectors keep
    // their capacity.
    startBatch_.swap(pendingStart_);
    // The execution order may have changed since the component was queued.
    for (auto& pending : startBatch_)
      if (auto c = pending.component.lock()) pending.executionOrder = c->executionOrder_;
    if (!std::is_sorted(startBatch_.begin(), startBatch_.end(), byOrder))
      std::stable_sort(startBatch_.begin(), startBatch_.end(), byOrder);
    for (auto& pending : startBatch_) {
      if (waits(pending)) {
        pendingStart_.push_back(std::move(pending));
        continue;
      }
      auto c = pending.component.lock();
      if (!c) continue;
      // Cleared before the checks, so that a component skipped here can be queued again by
      // OnActivated.
      c->startQueued_ = false;
      // One that is inactive or disabled now is queued again when it comes back.
      if (c->started_ || !c->IsActiveAndEnabled() || c->destroying_) continue;
      c->started_ = true;
      // Listed before Start is called: if Start destroys the component, Unlist finds its slots
      // already set.
      ListForFrames(c.get());
      Guarded(c.get(), "Start", [&c] { c->Start(); });
    }
    startBatch_.clear();
  } while (!std::all_of(pendingStart_.begin(), pendingStart_.end(), waits));
  if (framesOutOfOrder_) SortFrameLists();
}

// Adds the component to every per-frame list; RunPhase later drops it from those whose callback
// its type leaves alone.
void World::ListForFrames(Component* c) {
  for (size_t list = Component::kAllList + 1; list < Component::kListCount; ++list) {
    auto& items = lists_[list];
    // The last one still listed: a hole left by a destroy hides nothing.
    auto last = std::find_if(items.rbegin(), items.rend(), [](const Component* o) { return o != nullptr; });
    // Appending keeps the order unless the newcomer belongs before the last listed one; only then
    // is a sort needed.
    if (last != items.rend() && c->RunsBefore(**last)) framesOutOfOrder_ = true;
    c->slots_[list] = static_cast<uint32_t>(items.size());
    items.push_back(c);
  }
}

// A component that starts late, or whose key changed, goes back to its place.
void World::SortFrameLists() {
  framesOutOfOrder_ = false;
  auto byOrder = [](const Component* a, const Component* b) { return a->RunsBefore(*b); };
  for (size_t list = Component::kAllList + 1; list < Component::kListCount; ++list) {
    auto& items = lists_[list];
    // The holes must go first, since the comparison dereferences both pointers.
    std::erase(items, nullptr);
    std::sort(items.begin(), items.end(), byOrder);
    for (size_t i = 0; i < items.size(); ++i) items[i]->slots_[list] = static_cast<uint32_t>(i);
  }
}

template <typename F>
void World::RunPhase(Component::List list, const char* callback, F&& f) {
  WalkScope walk(walking_);
  auto& items = lists_[list];
  // Each list has its own bit in notOverridden_, numbered by the list.
  const uint8_t notOverridden = 1 << list;
  const size_t count = items.size();  // those added meanwhile are not started yet
  for (size_t i = 0; i < count; ++i) {
    Component* c = items[i];
    if (!c || !c->started_ || !c->enabled_ || c->destroying_ || !c->object_->activeInHierarchy_) continue;
    Guarded(c, callback, [&] { f(*c); });
    // Still listed means still alive; the default callback ran, so the type leaves it alone.
    if (items[i] == c && (c->notOverridden_ & notOverridden)) {
      // Later frames no longer pay for the empty call. The slot comparison comes first in the test
      // above, so a component that its own callback destroyed is not read.
      items[i] = nullptr;
      c->slots_[list] = Component::kNoSlot;
      listsHaveHoles_ = true;
    }
  }
}

void World::Frame(float dt) {
  if (dt < 0) dt = 0;
  FrameScope scope(inFrame_);
  time_.frameCount++;
  time_.unscaledDeltaTime = dt;
  time_.unscaledTime += dt;
  time_.realtimeSinceStartup += dt;
  // Only scaled time is capped: with dt 0.5, a maximum of 0.1 and a scale of 2, game time moves by
  // 0.2 and unscaled time by 0.5.
  float scaled = std::min(dt, time_.maximumDeltaTime) * time_.timeScale;
  time_.deltaTime = scaled;
  time_.time += scaled;

  RunSystems(SystemPhase::FrameStart);
  RunPostedTasks();
  RunSystems(SystemPhase::Input);

  RunStarts();
  fixedAccumulator_ += scaled;
  const double fixed = time_.fixedDeltaTime;
  // With a step of 0.02 and 0.05 gathered, two steps run and 0.01 stays for the next frame. The
  // small tolerance keeps rounding from delaying a step that is due.
  for (int steps = 0; fixedAccumulator_ + 1e-9 >= fixed && steps < 64; ++steps) {
    fixedAccumulator_ -= fixed;
    time_.fixedTime += fixed;
    time_.inFixedStep = true;
    // Code inside the step reads the fixed step as deltaTime; the frame's own value is put back
    // after each step.
    time_.deltaTime = static_cast<float>(fixed);
    RunPhase(Component::kFixedUpdateList, "FixedUpdate", [](Component& c) { c.FixedUpdate(); });
    RunSystems(SystemPhase::Physics);
    ResumeRoutines(Wait::Kind::FixedStep);
    time_.inFixedStep = false;
    time_.deltaTime = scaled;
  }
  // More than one step can be left only when the limit of 64 was reached.
  if (fixedAccumulator_ > fixed) fixedAccumulator_ = 0;  // far behind: drop the backlog

  // Run again, so that what the fixed steps created has started before its first Update.
  RunStarts();
  RunPhase(Component::kUpdateList, "Update", [](Component& c) { c.Update(); });
  // The general walk between Update and LateUpdate: frame counts, both kinds of seconds and
  // conditions are checked here.
  ResumeRoutines(Wait::Kind::None);
  RunPhase(Component::kLateUpdateList, "LateUpdate", [](Component& c) { c.LateUpdate(); });
  RunSystems(SystemPhase::Animation);

  ResumeRoutines(Wait::Kind::EndOfFrame);
  // A Destroy called by a hook in here still counts as inside the frame and is queued for the end
  // of the next one.
  auto destroys = std::move(pendingDestroy_);
  pendingDestroy_.clear();
  for (auto& h : destroys)
    if (auto* o = h.get()) DestroyNow(o);
  auto componentDestroys = std::move(pendingComponentDestroy_);
  pendingComponentDestroy_.clear();
  for (auto& h : componentDestroys)
    if (auto* c = h.get()) DestroyComponentNow(c);
  CompleteSceneLoads();
  // Coroutine frames are freed only here, after the walks of this frame that hold raw pointers to
  // entries.
  ReapRoutines();
  CompactLists();
}

void World::RunPostedTasks() {
  std::vector<std::function<void()>> tasks;
  {
    std::lock_guard lock(postedMutex_);
    // Swapped out so that tasks run without the lock: one that posts again does not block itself,
    // and its new task waits for the next frame.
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
  // A copy, since a system may add or remove systems; one removed during the phase may therefore
  // still run in it.
  auto systems = systems_;
  for (auto& s : systems)
    if (s.phase == phase) s.run();
}

// Runs the body at once, up to its first wait. A refused routine is destroyed with the parameter,
// and the empty handle returned reports not running.
RoutineHandle World::StartRoutine(Component* host, Routine routine) {
  if (!routine) return {};
  if (!host || host->destroyed_ || !host->object_->ActiveInHierarchy()) {
    log::Warn("routine not started: its host {} is inactive or gone", host ? host->Name() : "(none)");
    return {};
  }
  auto entry = std::allocate_shared<RoutineEntry>(RoutineBlockAllocator<RoutineEntry>{});
  // Ownership of the frame passes to the entry here.
  entry->handle = routine.Release();
  entry->host = host->weak_from_this();
  entry->hostRaw = host;
  entry->handle.promise().entry = entry.get();
  // Listed before the first resume, so that StopAllRoutines finds it if the body deactivates its
  // own host.
  routines_.push_back(entry);
  Resume(*entry);
  return RoutineHandle(entry);
}

void World::Resume(RoutineEntry& e) {
  // Keeps ReapRoutines from destroying the frame and a nested walk from resuming it again while
  // its body is on the stack.
  e.running = true;
  e.handle.resume();
  e.running = false;
  if (!e.handle.done()) return;
  e.finished = true;
  // The promise can still be read because a finished coroutine stays suspended at its end until it
  // is destroyed.
  if (auto error = std::exchange(e.handle.promise().error, nullptr)) {
    auto host = e.host.lock();
    ReportFailure(host && !host->destroyed_ ? host->object_ : nullptr, "routine", error);
  }
}

void World::StopAllRoutines(Component* host) {
  for (auto& r : routines_)
    if (r->hostRaw == host) r->stopped = true;
}

size_t World::RunningRoutineCount() const {
  return std::count_if(routines_.begin(), routines_.end(), [](auto& r) { return r->Alive(); });
}

bool World::RoutineDue(RoutineEntry& entry, Wait::Kind phase) {
  auto& p = entry.handle.promise();
  switch (p.wait.kind) {
    case Wait::Kind::FixedStep:
      return phase == Wait::Kind::FixedStep;
    case Wait::Kind::EndOfFrame:
      return phase == Wait::Kind::EndOfFrame;
    case Wait::Kind::Frames:
      // Frames(3) awaited in frame 10 is due from frame 13 on.
      return phase == Wait::Kind::None && time_.frameCount >= p.awaitFrame + p.wait.frames;
    case Wait::Kind::ScaledSeconds:
      // The frame test makes even Seconds(0) wait for a later frame.
      return phase == Wait::Kind::None && time_.frameCount > p.awaitFrame && time_.time + 1e-9 >= p.deadline;
    case Wait::Kind::RealSeconds:
      return phase == Wait::Kind::None && time_.frameCount > p.awaitFrame && time_.unscaledTime + 1e-9 >= p.deadline;
    case Wait::Kind::Condition:
      // The condition is not called at all in the frame of the await.
      if (phase != Wait::Kind::None || time_.frameCount <= p.awaitFrame) return false;
      try {
        return p.wait.condition();
      } catch (...) {
        entry.stopped = true;  // a routine whose condition throws ends
        ReportFailure(entry.hostRaw->object_, "routine condition", std::current_exception());
        return false;
      }
    case Wait::Kind::None:
      return phase == Wait::Kind::None;
  }
  return false;
}

void World::ResumeRoutines(Wait::Kind phase) {
  // The fixed step and the end of the frame are walked only while a routine may wait for them;
  // the walk counts again those that still wait and cannot go on now.
  int* waits = phase == Wait::Kind::FixedStep    ? &fixedStepWaits_
               : phase == Wait::Kind::EndOfFrame ? &endOfFrameWaits_
                                                 : nullptr;
  if (waits && *waits == 0) return;
  // Zeroed before the walk, because a routine resumed here that awaits the same phase again counts
  // itself in await_suspend.
  if (waits) *waits = 0;
  // Routines started during the walk have already run to their first wait, so this walk leaves
  // them out.
  size_t count = routines_.size();
  for (size_t i = 0; i < count; ++i) {
    // Entries live until the end of the frame, so a pointer outlasts the list growing meanwhile.
    RoutineEntry* entry = routines_[i].get();
    if (!entry->Alive()) continue;
    if (entry->running) {
      if (waits && entry->handle.promise().wait.kind == phase) ++*waits;
      continue;
    }
    // Alive is asked again because evaluating a condition may stop the routine or destroy its
    // host.
    if (RoutineDue(*entry, phase) && entry->Alive()) Resume(*entry);
  }
}

void World::ReapRoutines() {
  std::erase_if(routines_, [](const std::shared_ptr<RoutineEntry>& r) { return !r->running && !r->Alive(); });
}

void World::Quit() {
  if (quitRequested_) return;
  quitRequested_ = true;
  // Holds off compaction while the hooks run; components they register lie beyond the count and
  // are not told.
  WalkScope walk(walking_);
  auto& all = lists_[Component::kAllList];
  const size_t count = all.size();
  for (size_t i = 0; i < count; ++i)
    if (Component* c = all[i]; c && !c->destroyed_ && c->awoken_)
      Guarded(c, "OnApplicationQuit", [c] { c->OnApplicationQuit(); });
}

// Scenes.

void World::RegisterScene(const std::string& name, SceneBuilder builder) { sceneBuilders_[name] = std::move(builder); }

bool World::IsSceneRegistered(const std::string& name) const { return sceneBuilders_.count(name) > 0; }

std::vector<std::string> World::RegisteredScenes() const {
  std::vector<std::string> names;
  for (auto& [n, _] : sceneBuilders_) names.push_back(n);
  return names;
}

// Outside a frame the result tells whether the scene was built. Inside one, true means only that
// the load was queued, and a failed build shows up in the log.
bool World::LoadScene(const std::string& name, LoadSceneMode mode) {
  if (!IsSceneRegistered(name)) {
    log::Error("scene '{}' is not registered", name);
    return false;
  }
  if (!inFrame_) return DoLoadScene(name, mode);
  pendingLoads_.push_back({name, mode, nullptr, 0});
  return true;
}

// An unknown name gives an operation that is already done and carries the error, so callers need
// no null check. Known scenes are queued even outside a frame and need Frame to complete.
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
  // Moved out, since loads held back are queued again below and scene hooks may ask for more.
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
    std::string error;
    bool loaded = DoLoadScene(load.name, load.mode, &error);
    if (load.op) {
      if (loaded) load.op->progress = 1;
      load.op->succeeded = loaded;
      load.op->error = error;
      load.op->isDone = true;
    }
  }
}

bool World::DoLoadScene(const std::string& name, LoadSceneMode mode, std::string* error) {
  if (mode == LoadSceneMode::Single) {
    for (auto& s : scenes_) UnloadSceneNow(*s);
    scenes_.clear();
  }
  scenes_.push_back(std::make_unique<Scene>(name));
  Scene* scene = scenes_.back().get();
  // An additive scene is active only while it is built and woken, so that new root objects land in
  // it.
  Scene* previousActive = mode == LoadSceneMode::Additive ? activeScene_ : nullptr;
  activeScene_ = scene;
  BeginBuild();
  std::string failure;
  try {
    sceneBuilders_.at(name)(*scene);
  } catch (const std::exception& e) {
    failure = fmt::format("scene '{}' failed to build: {}", name, e.what());
  } catch (...) {
    failure = fmt::format("scene '{}' failed to build: unknown exception", name);
  }
  if (!failure.empty()) {
    // Unloaded inside the batch, so the half-built tree never wakes.
    UnloadSceneNow(*scene);
    std::erase_if(scenes_, [scene](auto& s) { return s.get() == scene; });
    // A single load has already dropped the old scenes, and activeScene_ must still point at one.
    if (scenes_.empty()) scenes_.push_back(std::make_unique<Scene>("Untitled"));
    activeScene_ = previousActive ? previousActive : scenes_.front().get();
  }
  EndBuild();
  if (!failure.empty()) {
    log::Error("{}", failure);
    if (error) *error = failure;
    return false;
  }
  // Put back only after EndBuild, so that roots created by an Awake also go to the new scene.
  if (previousActive) activeScene_ = previousActive;
  // Told at debug level: whoever follows the changes through onSceneLoaded reports them.
  log::Debug("scene loaded: {}", name);
  if (onSceneLoaded) onSceneLoaded(name);
  return true;
}

void World::UnloadSceneNow(Scene& scene) {
  // The roots are copied because each DestroyNow takes its object out of the scene's own list.
  for (auto& root : std::vector(scene.roots_)) DestroyNow(root.get());
  scene.loaded_ = false;
}

// Refuses to unload the last scene. Among scenes of the same name the first one loaded goes, and
// the persistent scene is not looked at.
bool World::UnloadScene(const std::string& name) {
  auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](auto& s) { return s->Name() == name; });
  if (it == scenes_.end() || scenes_.size() == 1) return false;
  UnloadSceneNow(**it);
  // Asked before the erase, which destroys the scene.
  bool wasActive = activeScene_ == it->get();
  scenes_.erase(it);
  if (wasActive) activeScene_ = scenes_.front().get();
  return true;
}

// Moves the roots without any lifecycle callback. Source and destination must be two different
// loaded scenes.
bool World::MergeScenes(const std::string& source, const std::string& destination) {
  Scene* src = GetScene(source);
  Scene* dst = GetScene(destination);
  if (!src || !dst || src == dst) return false;
  for (auto& root : src->roots_) {
    root->scene_ = dst;
    dst->roots_.push_back(root);
  }
  // Emptied first; otherwise the unload would destroy the objects just handed over.
  src->roots_.clear();
  // If the source was active, the first remaining scene becomes active, which need not be the
  // destination.
  return UnloadScene(source);
}

Scene* World::ActiveScene() const { return activeScene_; }

bool World::SetActiveScene(const std::string& name) {
  Scene* s = GetScene(name);
  if (!s) return false;
  activeScene_ = s;
  return true;
}

// The first match wins when names repeat; the persistent scene is not found this way.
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
