/*
 * Owns the objects and drives them frame by frame: input, physics steps, frame hooks, scheduled
 * calls, routines, rendering, then removals and at most one queued scene load. Components pass
 * through Create, Refresh and RunPendingStarts, and the `created_`, `live_` and `started_` flags
 * decide which hooks they get. Destroy only marks; FlushRemovals later runs the closing hooks and
 * drops the memory. Because hooks can call back into the world, lists are moved out, copied or
 * walked by index before game code runs.
 */
#include "platform/core/world.hpp"

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/core/access_settings.hpp"
#include "platform/device/log.hpp"
#include "platform/storage/preference_store.hpp"

namespace pw {
namespace {

// Scaled-time comparisons forgive accumulated rounding of this much.
constexpr double kTimeTolerance = 1e-7;

// Runs one hook; an exception from game code is logged, not fatal.
template <class F>
void Guarded(Component& component, const char* hook, F&& call) {
    // Catching around each single hook lets the calling loop go on with the next component.
    try {
        call();
    } catch (const std::exception& e) {
        Log::Error(component.typeName() + " on '" + component.gameObject().name() + "' threw in " +
                   hook + ": " + e.what());
    }
}

}  // namespace

World::World() = default;

World::~World() {
    // Tear the scene down with every disable and destroy hook, so components
    // that subscribed to class-wide events unsubscribe.
    for (auto& o : objects_) {
        // Marking the roots is enough, since FlushRemovals takes in everything below them.
        if (!o->parent_) Destroy(*o);
    }
    FlushRemovals();
    routines_.clear();
    // Services go after every component that might have used them.
    services_.clear();
}

// ---- Objects --------------------------------------------------------------

Ref<SceneObject> World::CreateObject(std::string name, const Ref<SceneObject>& parent) {
    auto object = std::make_shared<SceneObject>(*this, std::move(name));
    object->creationOrder_ = nextObjectOrder_++;
    objects_.push_back(object);
    // The local pose is kept, so a new object sits at its parent's origin. SetParent also passes
    // the parent's inactive state on to it.
    if (parent) object->SetParent(parent, false);
    return Ref<SceneObject>(object);
}

void World::Destroy(const Ref<SceneObject>& object) {
    if (SceneObject* o = object.get()) Destroy(*o);
}

void World::Destroy(SceneObject& object) {
    if (object.pendingRemoval_) return;
    // The object stays in the lists, and its pointers stay usable, until FlushRemovals. The mark
    // also keeps it from being queued twice.
    object.pendingRemoval_ = true;
    removals_.push_back(&object);
    removalsPending_ = true;
}

void World::Destroy(Component& component) {
    if (component.pendingRemoval_) return;
    // No queue entry is needed: FlushRemovals finds single components by this mark when it scans
    // `components_`.
    component.pendingRemoval_ = true;
    removalsPending_ = true;
}

Ref<SceneObject> World::Find(std::string_view name) const {
    for (const auto& o : objects_) {
        // Objects are kept in creation order, so of several with the same name the oldest active
        // one is returned.
        if (o->activeInHierarchy_ && !o->pendingRemoval_ && o->name_ == name) return Ref(o);
    }
    return {};
}

Ref<SceneObject> World::FindWithTag(std::string_view tag) const {
    for (const auto& o : objects_) {
        if (o->activeInHierarchy_ && !o->pendingRemoval_ && o->tag_ == tag) return Ref(o);
    }
    return {};
}

std::vector<Ref<SceneObject>> World::FindAllWithTag(std::string_view tag) const {
    std::vector<Ref<SceneObject>> found;
    for (const auto& o : objects_) {
        if (o->activeInHierarchy_ && !o->pendingRemoval_ && o->tag_ == tag) found.emplace_back(o);
    }
    return found;
}

void World::MarkSurvivesLoads(SceneObject& object) {
    SceneObject* root = &object;
    while (root->parent_)
        root = root->parent_;
    // The mark goes on the root because BuildScene tests roots only; the whole tree around the
    // object therefore survives.
    root->survivesLoads_ = true;
}

void World::CollectSubtree(SceneObject& root, std::vector<SceneObject*>& out) {
    out.push_back(&root);
    for (SceneObject* c : root.children_)
        CollectSubtree(*c, out);
}

// ---- Component lifecycle ----------------------------------------------------

void World::Register(Component& component) {
    component.creationOrder_ = nextCreationOrder_++;
    // A raw pointer: the owning reference is in the object's own list, so FlushRemovals has to
    // clear this list before that one.
    components_.push_back(&component);
}

void World::ComponentAttached(Component& component) {
    // Three cases: during a build the component is queued for EndBuild, on an active object it is
    // created now, and on an inactive one HierarchyChanged creates it when the object becomes
    // active.
    if (buildDepth_ > 0) {
        pendingCreates_.push_back(component.weak_from_this());
    } else if (component.owner_->activeInHierarchy_) {
        Create(component);
    }
}

void World::Create(Component& component) {
    if (component.created_ || component.pendingRemoval_) return;
    // Set before the hook, so that a hook which switches its own object off and on cannot be
    // created a second time.
    component.created_ = true;
    pendingStarts_.push_back(&component);
    Guarded(component, "create", [&] { component.OnCreate(); });
    Refresh(component);
}

void World::Refresh(Component& component) {
    // A component is live only while all five conditions hold. Whoever changes one of them calls
    // this, and the hooks run only when the combined result flips.
    const bool want = component.created_ && component.enabled_ && !component.pendingRemoval_ &&
                      component.owner_->activeInHierarchy_ && !component.owner_->pendingRemoval_;
    if (want == component.live_) return;
    // Stored before the hooks so that a nested call from inside one compares against the new
    // state.
    component.live_ = want;
    if (want) {
        Guarded(component, "enable", [&] { component.OnEnable(); });
    } else {
        // Routines are cancelled before OnDisable, and listening ends after it, so the hook runs
        // with its subscriptions still in place.
        StopRoutines(component);
        Guarded(component, "disable", [&] { component.OnDisable(); });
        component.StopListening();
    }
}

void World::HierarchyChanged(SceneObject& root) {
    // The flags of the whole subtree must be right before any hook runs, because Create and
    // Refresh decide by them.
    root.RefreshActiveInHierarchy();
    std::vector<SceneObject*> subtree;
    CollectSubtree(root, subtree);
    // Snapshot the components first: hooks may add or move objects.
    std::vector<std::weak_ptr<Component>> affected;
    for (SceneObject* o : subtree) {
        for (const auto& c : o->components_)
            affected.push_back(c);
    }
    // Weak handles let a component vanish during an earlier hook; it is then skipped.
    for (const auto& weak : affected) {
        auto c = weak.lock();
        if (!c) continue;
        if (!c->created_) {
            // During a build creation is held back, so that creation hooks do not meet half-built
            // objects.
            const bool waitingForBuild = buildDepth_ > 0;
            if (!waitingForBuild && c->owner_->activeInHierarchy_) Create(*c);
        } else {
            Refresh(*c);
        }
    }
}

void World::BeginBuild() {
    ++buildDepth_;
}

void World::EndBuild() {
    if (buildDepth_ == 0) return;
    // Builds nest; only the outermost end lets the creation hooks run.
    if (--buildDepth_ > 0) return;
    // Creation hooks of the whole build, in creation order.
    auto pending = std::move(pendingCreates_);
    pendingCreates_.clear();
    for (const auto& weak : pending) {
        auto c = weak.lock();
        // One on an inactive object leaves the queue uncreated; HierarchyChanged creates it on
        // activation.
        if (c && c->owner_->activeInHierarchy_) Create(*c);
    }
}

void World::RunPendingStarts() {
    // Components created by the start hooks below land in the emptied list and start on the next
    // call.
    auto pending = std::move(pendingStarts_);
    pendingStarts_.clear();
    std::vector<Component*> waiting;
    for (Component* c : pending) {
        if (c->pendingRemoval_ || c->owner_->pendingRemoval_ || c->started_) continue;
        if (!c->live_) {
            waiting.push_back(c);  // starts once it is enabled
            continue;
        }
        c->started_ = true;
        Guarded(*c, "start", [&] { c->OnStart(); });
    }
    // Those still waiting go back in front, so they keep their place before components created
    // meanwhile.
    pendingStarts_.insert(pendingStarts_.begin(), waiting.begin(), waiting.end());
}

template <class Hook>
void World::ForEachLive(Hook hook) {
    // Components added during the walk are appended and not visited; removal
    // happens only at the end of the frame, so the pointers stay valid.
    const std::size_t count = components_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = components_[i];
        // The flags are read at each visit, so a component disabled by an earlier hook of the same
        // walk is skipped, and none gets these hooks before its OnStart.
        if (c->live_ && c->started_) hook(*c);
    }
}

// ---- Templates ----------------------------------------------------------------

void World::RegisterTemplate(std::string name, TemplateBuilder build) {
    for (auto& [existing, builder] : templates_) {
        if (existing == name) {
            // A later registration replaces the builder under the same name.
            builder = std::move(build);
            return;
        }
    }
    templates_.emplace_back(std::move(name), std::move(build));
}

bool World::HasTemplate(std::string_view name) const {
    return std::any_of(templates_.begin(), templates_.end(),
                       [&](const auto& t) { return t.first == name; });
}

Ref<SceneObject> World::Instantiate(std::string_view templateName) {
    for (auto& [name, build] : templates_) {
        if (name != templateName) continue;
        // Holds back the creation hooks while the builder sets up the copy.
        BuildScope scope(*this);
        return build(*this);
    }
    Log::Error("no object template named '" + std::string(templateName) + "'");
    return {};
}

Ref<SceneObject> World::Instantiate(std::string_view templateName, Vector3 position,
                                    Quaternion rotation, const Ref<SceneObject>& parent) {
    // This outer scope keeps the build open after the inner Instantiate returns, so creation hooks
    // already see the final parent and pose.
    BuildScope scope(*this);
    Ref<SceneObject> made = Instantiate(templateName);
    if (SceneObject* o = made.get()) {
        if (parent) o->SetParent(parent, false);
        // Set after the parent link, since both values are in world space and are converted
        // through the parent. They replace the pose the template gave its root.
        o->transform().SetPosition(position);
        o->transform().SetRotation(rotation);
    }
    return made;
}

// ---- Messages and contacts ------------------------------------------------------

void World::SendMessageToTree(SceneObject& object, std::string_view operation) {
    if (!object.activeInHierarchy_) return;
    std::vector<SceneObject*> subtree;
    CollectSubtree(object, subtree);
    // Receivers are gathered before the first call, as an operation may add, move or destroy
    // objects.
    std::vector<std::weak_ptr<Component>> receivers;
    for (SceneObject* o : subtree) {
        if (!o->activeInHierarchy_) continue;
        for (const auto& c : o->components_) {
            if (c->HasOperation(operation)) receivers.push_back(c);
        }
    }
    for (const auto& weak : receivers) {
        // Being live is not required: a disabled component on an active object still receives the
        // message.
        if (auto c = weak.lock(); c && !c->pendingRemoval_) {
            Guarded(*c, "message", [&] { c->CallOperation(operation); });
        }
    }
}

void World::DispatchTriggerBegin(SceneObject& receiver, SceneObject& other) {
    // A copy, because a hook may attach components to the same object and so reallocate the list.
    // The collision and tap dispatches below do the same.
    const auto components = receiver.components_;
    for (const auto& c : components) {
        if (c->live_) Guarded(*c, "trigger", [&] { c->OnTriggerBegin(other); });
    }
}

void World::DispatchCollisionBegin(SceneObject& receiver, const Collision& collision) {
    const auto components = receiver.components_;
    for (const auto& c : components) {
        if (c->live_) Guarded(*c, "collision", [&] { c->OnCollisionBegin(collision); });
    }
}

void World::DispatchTap(SceneObject& receiver) {
    const auto components = receiver.components_;
    for (const auto& c : components) {
        if (c->live_) Guarded(*c, "tap", [&] { c->OnTap(); });
    }
}

void World::DispatchFocusChanged(bool hasFocus) {
    // The walk needs started components, whereas the contact and tap dispatches above need only
    // live ones.
    ForEachLive([&](Component& c) { Guarded(c, "focus", [&] { c.OnFocusChanged(hasFocus); }); });
}

void World::DispatchPauseChanged(bool paused) {
    ForEachLive([&](Component& c) { Guarded(c, "pause", [&] { c.OnPauseChanged(paused); }); });
}

// ---- Time, scheduled calls and routines ------------------------------------------

void World::SetTimeScale(float scale) {
    // Negative, infinite and NaN values all become 0. A NaN let through would spoil the scaled
    // clock for good, as each frame adds to it.
    time_.timeScale = (std::isfinite(scale) && scale > 0.0f) ? scale : 0.0f;
}

namespace {
// Min-heap order of scheduled calls: earliest due first, then first scheduled.
struct LaterCall {
    template <class S>
    bool operator()(const S& a, const S& b) const {
        // The standard heap functions keep the greatest element in front, so "greater" here means
        // later. Of two calls due at 5.0, the one with order 7 runs before order 8.
        return a.due > b.due || (a.due == b.due && a.order > b.order);
    }
};
}  // namespace

void World::Schedule(Component& component, std::string_view operation, float delay) {
    if (!std::isfinite(delay)) delay = 0.0f;
    // The raw pointer is a key for comparing only; calls go through the weak handle. At scaled
    // time 10.0 a delay of 2.5 is due at 12.5, and a negative delay counts as 0.
    scheduled_.push_back({component.weak_from_this(), &component, std::string(operation),
                          time_.time + std::max(0.0f, delay), nextScheduleOrder_++});
    std::push_heap(scheduled_.begin(), scheduled_.end(), LaterCall{});
}

void World::CancelScheduled(const Component& component, std::string_view operation) {
    auto matches = [&](const Scheduled& s) {
        // An empty operation name matches every call of the component.
        return s.key == &component && (operation.empty() || s.operation == operation);
    };
    if (std::erase_if(scheduled_, matches) > 0) {
        // Erasing from the middle breaks the heap order that `pop_heap` relies on.
        std::make_heap(scheduled_.begin(), scheduled_.end(), LaterCall{});
    }
    // Calls taken out for this frame are no longer in the heap. They are marked, not erased,
    // because RunDueScheduled may be walking the batch by index.
    for (Scheduled& s : dueBatch_)
        s.cancelled |= matches(s);
}

bool World::IsScheduled(const Component& component, std::string_view operation) const {
    return std::any_of(scheduled_.begin(), scheduled_.end(), [&](const Scheduled& s) {
        // Only the heap is searched, so a call already taken for this frame, including the one now
        // running, does not count.
        return s.key == &component && !s.target.expired() && s.operation == operation;
    });
}

void World::RunDueScheduled() {
    // Take every call due now before running any: calls scheduled while these
    // run wait for a later frame, even with no delay.
    dueBatch_.clear();
    // The heap's front is the earliest call, so the loop can stop at the first one not yet due.
    // With the tolerance, a call due at 0.3 runs at a clock of 0.29999999.
    while (!scheduled_.empty() && scheduled_.front().due <= time_.time + kTimeTolerance) {
        std::pop_heap(scheduled_.begin(), scheduled_.end(), LaterCall{});
        dueBatch_.push_back(std::move(scheduled_.back()));
        scheduled_.pop_back();
    }
    // Index walk: a call may cancel a later one of the same batch.
    for (std::size_t i = 0; i < dueBatch_.size(); ++i) {
        if (dueBatch_[i].cancelled) continue;
        auto target = dueBatch_[i].target.lock();
        // Only removal stops a call; a component that is merely disabled still gets it.
        if (!target || target->pendingRemoval_) continue;
        const std::string operation = dueBatch_[i].operation;
        Guarded(*target, "scheduled call", [&] { target->CallOperation(operation); });
    }
    dueBatch_.clear();
}

void World::StartRoutine(Component& component, Routine routine) {
    if (!routine.valid()) return;
    // Listed before it first runs, so that StopRoutines called from its own body finds it. Each
    // entry has its own allocation, so the reference held by Resume stays good when the body
    // starts more routines and the vector grows.
    routines_.push_back(
        std::make_unique<RoutineEntry>(RoutineEntry{&component, std::move(routine)}));
    Resume(*routines_.back());
}

void World::StopRoutines(const Component& component) {
    for (auto& r : routines_) {
        // Marked only: the routine may be the one running right now, and a coroutine must not be
        // destroyed while it runs. CompactRoutines drops the entry.
        if (r->owner == &component) r->cancelled = true;
    }
}

void World::Resume(RoutineEntry& entry) {
    auto handle = entry.routine.handle();
    // A routine is created suspended, so the first call here starts its body; later ones continue
    // after the last wait.
    handle.resume();
    if (handle.done()) return;
    auto& p = handle.promise();
    // ResumeRoutines compares this with the current frame to hold the routine back until a later
    // one.
    p.suspendedFrame = time_.frameCount;
    if (p.wait == Routine::Wait::Seconds && !p.armed) {
        // The awaiter knows only the duration; the end is fixed here, where the clock is at hand.
        // Two seconds awaited at scaled time 12.0 end at 14.0.
        p.until = time_.time + std::max(0.0f, p.seconds);
        p.armed = true;
    }
}

void World::ResumeRoutines(bool endOfFrame) {
    // Index walk: routines started meanwhile are appended (and wait their turn).
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        RoutineEntry& entry = *routines_[i];
        if (entry.cancelled || entry.routine.done()) continue;
        auto& p = entry.routine.handle().promise();
        bool ready = false;
        if (endOfFrame) {
            // No frame check here: a routine that began to wait during this frame resumes at its
            // end. One that waits for the end of frame again is already behind the index and comes
            // up next frame.
            ready = p.wait == Routine::Wait::EndOfFrame;
        } else if (p.suspendedFrame < time_.frameCount) {
            switch (p.wait) {
                case Routine::Wait::Seconds:
                    ready = time_.time + kTimeTolerance >= p.until;
                    break;
                case Routine::Wait::NextFrame:
                case Routine::Wait::None:
                    ready = true;
                    break;
                case Routine::Wait::Until:
                    // The condition is polled once per frame, and an empty one counts as met.
                    ready = !p.condition || p.condition();
                    break;
                case Routine::Wait::EndOfFrame:
                    break;
            }
        }
        if (ready) {
            // Cleared before resuming so that the old kind cannot linger; the next awaiter sets
            // its own.
            p.wait = Routine::Wait::None;
            Resume(entry);
        }
    }
}

void World::CompactRoutines() {
    std::erase_if(routines_, [](const std::unique_ptr<RoutineEntry>& r) {
        return r->cancelled || r->routine.done();
    });
}

// ---- Removal ---------------------------------------------------------------------

void World::FlushRemovals() {
    // Hooks of removed objects may destroy more; repeat until quiet.
    for (int round = 0; removalsPending_ && round < 64; ++round) {
        // Cleared before any hook runs, so that a Destroy from a hook sets it again and brings
        // another round. After 64 rounds the rest stays marked for the next flush.
        removalsPending_ = false;
        auto roots = std::move(removals_);
        removals_.clear();

        std::vector<SceneObject*> doomed;
        for (SceneObject* root : roots) {
            // A root already inside a doomed subtree is covered by it.
            bool covered = false;
            // With a parent and its child both destroyed, both are queued; the child is skipped
            // here, or it would enter `doomed` twice.
            for (SceneObject* p = root->parent_; p; p = p->parent_)
                covered |= p->pendingRemoval_;
            if (!covered) CollectSubtree(*root, doomed);
        }
        // Descendants get the mark before any hook runs, so searches pass over them and a hook
        // that destroys one of them does nothing.
        for (SceneObject* o : doomed)
            o->pendingRemoval_ = true;

        // Components removed on their own, and those of doomed objects.
        std::vector<Component*> leaving;
        for (Component* c : components_) {
            if (c->pendingRemoval_ || c->owner_->pendingRemoval_) leaving.push_back(c);
        }
        // Two passes: everything leaving is disabled before anything is destroyed, so a disable
        // hook can still reach the others that go in the same round.
        for (Component* c : leaving) {
            c->pendingRemoval_ = true;
            if (c->live_) {
                // Cleared by hand because Refresh is not used here; a later Refresh then finds
                // nothing to change and does not disable twice.
                c->live_ = false;
                StopRoutines(*c);
                Guarded(*c, "disable", [&] { c->OnDisable(); });
                c->StopListening();
            }
        }
        for (Component* c : leaving) {
            // Also covers components that were not live, and routines started by the disable
            // hooks.
            StopRoutines(*c);
            CancelScheduled(*c, {});
            // A component that never got its creation hook gets no destroy hook.
            if (c->created_) Guarded(*c, "destroy", [&] { c->OnDestroy(); });
        }
        // Routine frames go before the components they refer to.
        CompactRoutines();
        // The raw pointer lists are cleaned while the components still exist, since the tests read
        // their flags. Only then do the owning lists let go.
        std::erase_if(components_, [](Component* c) { return c->pendingRemoval_; });
        std::erase_if(pendingStarts_, [](Component* c) { return c->pendingRemoval_; });
        for (auto& o : objects_) {
            if (!o->pendingRemoval_) {
                std::erase_if(o->components_, [](const auto& c) { return c->pendingRemoval_; });
            }
        }
        // Unlink the doomed roots from surviving parents, then drop them.
        for (SceneObject* o : doomed) {
            // Links inside a doomed tree need no care, as both ends go together.
            if (o->parent_ && !o->parent_->pendingRemoval_) std::erase(o->parent_->children_, o);
        }
        std::erase_if(objects_, [](const auto& o) { return o->pendingRemoval_; });
    }
}

// ---- Scenes -----------------------------------------------------------------------

bool World::LoadScene(std::string_view name) {
    const SceneRegistry::Entry* entry = scenes_.Find(name);
    if (!entry) {
        Log::Error("no scene named '" + std::string(name) + "'");
        return false;
    }
    // Only queued: the current scene stays until PerformPendingLoad at the end of a frame, so the
    // caller can finish its hook.
    pendingLoads_.push_back({entry->index, RequestFrame(), nullptr});
    return true;
}

bool World::LoadScene(int index) {
    if (!scenes_.At(index)) {
        Log::Error("no scene at list position " + std::to_string(index));
        return false;
    }
    pendingLoads_.push_back({index, RequestFrame(), nullptr});
    return true;
}

std::shared_ptr<SceneLoad> World::LoadSceneAsync(std::string_view name) {
    const SceneRegistry::Entry* entry = scenes_.Find(name);
    if (!entry) {
        Log::Error("no scene named '" + std::string(name) + "'");
        return nullptr;
    }
    return LoadSceneAsync(entry->index);
}

std::shared_ptr<SceneLoad> World::LoadSceneAsync(int index) {
    const SceneRegistry::Entry* entry = scenes_.At(index);
    if (!entry) {
        Log::Error("no scene at list position " + std::to_string(index));
        return nullptr;
    }
    auto record = std::make_shared<SceneLoad>();
    record->sceneName = entry->name;
    // One frame later than a plain load: where that would be ready at the end of frame 10, this
    // one is ready at the end of 11.
    pendingLoads_.push_back({index, RequestFrame() + 1, record});
    return record;
}

bool World::LoadSceneNow(std::string_view name) {
    const SceneRegistry::Entry* entry = scenes_.Find(name);
    if (!entry) {
        Log::Error("no scene named '" + std::string(name) + "'");
        return false;
    }
    // Builds inside this call and bypasses the queue; loads queued earlier stay there and still
    // happen.
    BuildScene(*entry);
    return true;
}

void World::BuildScene(const SceneRegistry::Entry& entry) {
    for (auto& o : objects_) {
        // Children need no test of their own, because the survival mark is kept on roots.
        if (!o->parent_ && !o->survivesLoads_) Destroy(*o);
    }
    // The old scene's closing hooks finish here, before the new scene's first object exists.
    FlushRemovals();
    if (sceneBuildHook_) sceneBuildHook_(entry.name);
    activeScene_ = entry.name;
    activeSceneIndex_ = entry.index;
    Log::Info("scene " + std::to_string(entry.index) + " \"" + entry.name + "\"");
    // Opened after the flush, it holds back creation hooks until the builder has placed the whole
    // scene.
    BuildScope scope(*this);
    if (entry.build) entry.build(*this);
}

void World::PerformPendingLoad() {
    // Only the front is examined and one load is done per call, so requests are carried out in
    // order, at most one per frame.
    if (pendingLoads_.empty() || pendingLoads_.front().readyAfterFrame > time_.frameCount) return;
    PendingLoad load = std::move(pendingLoads_.front());
    pendingLoads_.pop_front();
    if (const SceneRegistry::Entry* entry = scenes_.At(load.sceneIndex)) BuildScene(*entry);
    if (load.record) load.record->isDone = true;
}

// ---- The frame ---------------------------------------------------------------------

World::Clocks World::clocks() const {
    return {time_.time, nextFrameStart_, physicsAccumulator_, time_.timeScale};
}

void World::SetClocks(const Clocks& clocks) {
    time_.time = clocks.time;
    nextFrameStart_ = clocks.nextFrameStart;
    physicsAccumulator_ = clocks.physicsCarry;
    // Goes through the setter so that an invalid scale becomes 0 here as well.
    SetTimeScale(clocks.timeScale);
}

void World::Frame(double deltaSeconds) {
    // An invalid duration becomes a frame of zero length, which still runs every phase.
    if (!std::isfinite(deltaSeconds) || deltaSeconds < 0.0) deltaSeconds = 0.0;
    inFrame_ = true;
    time_.frameCount += 1;
    // The unscaled clock shows the start of the frame, while `time` below already includes this
    // frame's share.
    time_.unscaledTime = nextFrameStart_;
    nextFrameStart_ += deltaSeconds;
    // Clocks accumulate in double precision so that long waits and replays
    // land on the same frame however many frames have passed.
    const double unscaledDelta = std::min(deltaSeconds, double{Time::kMaxDeltaTime});
    const double scaledDelta = unscaledDelta * time_.timeScale;
    time_.unscaledDeltaTime = static_cast<float>(unscaledDelta);
    time_.deltaTime = static_cast<float>(scaledDelta);
    time_.time += scaledDelta;
    Log::SetStamp({time_.frameCount, time_.unscaledTime});

    // 1. Input.
    input_.BeginFrame();
    // Runs after the input's own frame start and before the actions', so the actions work from
    // this frame's input.
    if (feeder_) feeder_(time_.unscaledTime, input_);
    // How the player holds the game: a toggled pull, the stick's reach.
    if (const AccessSettings* access = FindService<AccessSettings>()) {
        actions_.SetTogglePull(access->togglePull);
        // The setting is a percentage: 50 becomes a scale of 0.5 if the limits admit it.
        actions_.SetStickScale(static_cast<float>(std::clamp(
                                   access->stickSensitivity, AccessSettings::kMinStickSensitivity,
                                   AccessSettings::kMaxStickSensitivity)) /
                               100.0f);
    }
    actions_.BeginFrame(time_.unscaledDeltaTime);

    // 2. Physics steps.
    RunPendingStarts();
    // Time short of a full step is carried over. A frame of 0.05 s with nothing carried runs two
    // steps of 0.02 and leaves 0.01, a step fraction of 0.5.
    physicsAccumulator_ += scaledDelta;
    const float frameDelta = time_.deltaTime;
    // Done once, and only when a step is coming, so the recorded poses stay in use for drawing
    // through frames without a step.
    if (physicsAccumulator_ + kTimeTolerance >= Time::kFixedDeltaTime) {
        for (const auto& o : objects_)
            o->transform().NoteMovesBeforeSteps();
    }
    while (physicsAccumulator_ + kTimeTolerance >= Time::kFixedDeltaTime) {
        physicsAccumulator_ -= Time::kFixedDeltaTime;
        time_.inPhysicsStep = true;
        // Hooks that multiply by `deltaTime` thus advance by the step's length; the frame's own
        // value is put back after each step.
        time_.deltaTime = Time::kFixedDeltaTime;
        ForEachLive([](Component& c) { Guarded(c, "physics step", [&] { c.OnPhysicsStep(); }); });
        // Simulation follows the hooks, so it works with what they set in this step; poses are
        // recorded last to take in both.
        if (physicsStep_) physicsStep_(Time::kFixedDeltaTime);
        for (const auto& o : objects_)
            o->transform().RecordPhysicsStep();
        time_.inPhysicsStep = false;
        time_.deltaTime = frameDelta;
    }
    // The tolerance can start a step slightly early and leave a tiny negative carry, which is
    // dropped here.
    if (physicsAccumulator_ < 0.0) physicsAccumulator_ = 0.0;
    time_.physicsStepFraction =
        static_cast<float>(std::clamp(physicsAccumulator_ / Time::kFixedDeltaTime, 0.0, 1.0));

    // 3. Frame hooks.
    RunPendingStarts();
    for (std::size_t i = 0; i < pumps_.size(); ++i)
        pumps_[i]();
    ForEachLive([](Component& c) { Guarded(c, "frame", [&] { c.OnFrame(); }); });

    // 4. Scheduled calls and routines.
    RunDueScheduled();
    ResumeRoutines(false);

    // 5. After-frame hooks.
    ForEachLive([](Component& c) { Guarded(c, "after-frame", [&] { c.OnAfterFrame(); }); });

    // 6. Render, end of frame, removals, scene load.
    if (render_) render_();
    // Follows rendering and comes before removals, so these routines can still use objects
    // destroyed during the frame.
    ResumeRoutines(true);
    CompactRoutines();
    FlushRemovals();
    // Last of all, so no hook of this frame sees the new scene; its components start at the next
    // RunPendingStarts.
    PerformPendingLoad();
    inFrame_ = false;
}

void World::NotifyQuit() {
    const std::size_t count = components_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = components_[i];
        // Disabled components are told as well: having been created is enough, unlike in
        // ForEachLive.
        if (c->created_ && !c->pendingRemoval_) Guarded(*c, "quit", [&] { c->OnQuit(); });
    }
}

// ---- Services ----------------------------------------------------------------------

PreferenceStore& World::prefs() {
    // Without a store set beforehand, the first use makes one in memory.
    if (!prefs_) prefs_ = PreferenceStore::OpenInMemory();
    return *prefs_;
}

void World::SetPrefs(std::unique_ptr<PreferenceStore> store) {
    // The previous store is destroyed here, so references taken earlier from `prefs()` no longer
    // hold.
    prefs_ = std::move(store);
}

}  // namespace pw
