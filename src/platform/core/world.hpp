#pragma once
// The world: every scene object of the run, the clocks, input, scheduled
// calls, routines and scenes, and the frame loop that drives them.
//
// One frame (`Frame`):
//   1. Input is sampled (the input feeder applies this frame's events).
//   2. Pending start hooks; then each due physics step of 0.02 s scaled time:
//      every physics-step hook, the physics engine's step, then its trigger
//      and collision begin events. No step runs at time scale 0.
//   3. Pending start hooks; the frame-start pumps (services that deliver
//      outside answers, such as advert callbacks); then every frame hook.
//   4. Due scheduled calls, then routine resumptions.
//   5. Every after-frame hook.
//   6. Render; end-of-frame routines; removal of destroyed objects; a
//      pending scene load.
// Within a phase components are called in creation order. A component added
// during a phase is first called in the next one it qualifies for.

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/scene_registry.hpp"
#include "platform/core/time.hpp"
#include "platform/input/actions.hpp"
#include "platform/input/input.hpp"

namespace pw {

class PreferenceStore;

class World {
  public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // ---- Objects ---------------------------------------------------------
    Ref<SceneObject> CreateObject(std::string name, const Ref<SceneObject>& parent = {});
    // Removal at the end of the frame, with everything below it.
    void Destroy(const Ref<SceneObject>& object);
    void Destroy(SceneObject& object);
    void Destroy(Component& component);
    // The first active object of that name / tag, in creation order.
    Ref<SceneObject> Find(std::string_view name) const;
    Ref<SceneObject> FindWithTag(std::string_view tag) const;
    std::vector<Ref<SceneObject>> FindAllWithTag(std::string_view tag) const;
    // The first live component of type T.
    template <class T>
    Ref<T> FindComponent() const {
        for (const auto& o : objects_) {
            if (!o->activeInHierarchy() || o->pendingRemoval()) continue;
            if (auto c = o->GetComponent<T>()) return c;
        }
        return {};
    }
    // Keeps the object's root (and all below it) through scene loads.
    void MarkSurvivesLoads(SceneObject& object);
    std::size_t objectCount() const { return objects_.size(); }
    // Every object, in creation order (renderers walk this).
    const std::vector<std::shared_ptr<SceneObject>>& objects() const { return objects_; }
    std::size_t componentCount() const { return components_.size(); }

    // ---- Building --------------------------------------------------------
    // While a build is open, creation hooks of new components wait until it
    // closes (so builders set fields first); they then run in creation order.
    void BeginBuild();
    void EndBuild();
    class BuildScope {
      public:
        explicit BuildScope(World& world) : world_(world) { world_.BeginBuild(); }
        ~BuildScope() { world_.EndBuild(); }
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

      private:
        World& world_;
    };

    // ---- Object templates ------------------------------------------------
    using TemplateBuilder = std::function<Ref<SceneObject>(World&)>;
    void RegisterTemplate(std::string name, TemplateBuilder build);
    bool HasTemplate(std::string_view name) const;
    // A fresh copy of the template; empty (with a log line) for an unknown name.
    Ref<SceneObject> Instantiate(std::string_view templateName);
    Ref<SceneObject> Instantiate(std::string_view templateName, Vector3 position,
                                 Quaternion rotation, const Ref<SceneObject>& parent = {});

    // ---- Messages --------------------------------------------------------
    // Every component of `object` and of the active objects below it that has
    // an operation of that name runs it.
    void SendMessageToTree(SceneObject& object, std::string_view operation);
    // Contacts and taps from the physics engine and the pointer.
    void DispatchTriggerBegin(SceneObject& receiver, SceneObject& other);
    void DispatchCollisionBegin(SceneObject& receiver, const Collision& collision);
    void DispatchTap(SceneObject& receiver);
    // The window's focus and the application's background state, to every
    // live component.
    void DispatchFocusChanged(bool hasFocus);
    void DispatchPauseChanged(bool paused);

    // ---- Time --------------------------------------------------------------
    const Time& time() const { return time_; }
    float timeScale() const { return time_.timeScale; }
    // Negative or non-finite values are taken as 0.
    void SetTimeScale(float scale);

    // ---- Input -------------------------------------------------------------
    Input& input() { return input_; }
    // What the player asks for this frame, read from the input through the
    // bindings (moved on once a frame, after the input is sampled).
    Actions& actions() { return actions_; }
    const Actions& actions() const { return actions_; }
    // Called at the start of every frame with the frame's start time
    // (unscaled seconds since the run began); it applies that frame's events.
    void SetInputFeeder(std::function<void(double, Input&)> feeder) { feeder_ = std::move(feeder); }

    // ---- Engine hooks ------------------------------------------------------
    // The physics engine's step (seconds); it dispatches its contacts itself.
    void SetPhysicsStep(std::function<void(float)> step) { physicsStep_ = std::move(step); }
    void SetRenderer(std::function<void()> render) { render_ = std::move(render); }
    // Runs in step 3 of every frame, before the frame hooks, in the order
    // added; for services of this world (they live as long as it does).
    void AddFrameStartPump(std::function<void()> pump) { pumps_.push_back(std::move(pump)); }

    // ---- Scenes ------------------------------------------------------------
    SceneRegistry& scenes() { return scenes_; }
    const SceneRegistry& scenes() const { return scenes_; }
    // Loads at the end of this frame; false (with a log line) for an unknown scene.
    bool LoadScene(std::string_view name);
    bool LoadScene(int index);
    // Loads in the background: the scene is built at the end of the next frame,
    // and the returned record reads done from then on. Empty for an unknown scene.
    std::shared_ptr<SceneLoad> LoadSceneAsync(std::string_view name);
    std::shared_ptr<SceneLoad> LoadSceneAsync(int index);
    // Builds a scene at once, outside any frame (the runner's first scene).
    bool LoadSceneNow(std::string_view name);
    const std::string& activeSceneName() const { return activeScene_; }
    int activeSceneIndex() const { return activeSceneIndex_; }

    // Called with the scene's name just before a scene is built (after the
    // old one's objects are gone), from LoadSceneNow or a pending load.
    void SetSceneBuildHook(std::function<void(const std::string&)> hook) {
        sceneBuildHook_ = std::move(hook);
    }

    // ---- Frame -----------------------------------------------------------
    // Runs one frame that lasted `deltaSeconds` of unscaled time.
    void Frame(double deltaSeconds);

    // The clocks between two frames: what a run that starts here needs to
    // play its frames exactly as they were played (scheduled times, the
    // physics steps' phase). Read and set only between frames.
    struct Clocks {
        double time = 0.0;            // scaled seconds so far
        double nextFrameStart = 0.0;  // unscaled start of the next frame
        double physicsCarry = 0.0;    // scaled time not yet stepped
        float timeScale = 1.0f;
    };
    Clocks clocks() const;
    void SetClocks(const Clocks& clocks);
    // Every created component's quit hook (the application is quitting).
    void NotifyQuit();

    // ---- Services ------------------------------------------------------------
    // One shared instance per type for the whole world (the audio system, the
    // physics world, the interface's draw list, the screen). `Service` makes a
    // default one on first use, which for a backend is its null twin; a
    // service that needs its world takes it in its constructor.
    template <class T>
    T& Service() {
        if (T* existing = FindService<T>()) return *existing;
        std::shared_ptr<T> made;
        if constexpr (std::is_constructible_v<T, World&>) {
            made = std::make_shared<T>(*this);
        } else {
            made = std::make_shared<T>();
        }
        services_[std::type_index(typeid(T))] = made;
        return *made;
    }
    template <class T>
    T* FindService() const {
        auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
    }
    template <class T>
    void SetService(std::shared_ptr<T> service) {
        services_[std::type_index(typeid(T))] = std::move(service);
    }

    // ---- Device services ---------------------------------------------------
    // The preference store; an in-memory one until another is installed.
    PreferenceStore& prefs();
    void SetPrefs(std::unique_ptr<PreferenceStore> store);
    // The folder of the player's files. Empty until the runner sets it: a
    // world without one (a tool's, a test's) reads and writes no file and
    // keeps everything in memory, never in the working directory.
    const std::string& dataFolder() const { return dataFolder_; }
    void SetDataFolder(std::string folder) { dataFolder_ = std::move(folder); }

  private:
    friend class Component;
    friend class SceneObject;

    struct Scheduled {
        std::weak_ptr<Component> target;
        const Component* key;
        std::string operation;
        double due;
        long order;
        bool cancelled = false;
    };
    struct RoutineEntry {
        Component* owner;
        Routine routine;
        bool cancelled = false;
    };
    struct PendingLoad {
        int sceneIndex;
        long readyAfterFrame;
        std::shared_ptr<SceneLoad> record;
    };

    void Register(Component& component);
    void ComponentAttached(Component& component);
    void Create(Component& component);
    void Refresh(Component& component);
    void HierarchyChanged(SceneObject& root);
    void RunPendingStarts();
    template <class Hook>
    void ForEachLive(Hook hook);
    void RunDueScheduled();
    void ResumeRoutines(bool endOfFrame);
    void Resume(RoutineEntry& entry);
    void CompactRoutines();
    void FlushRemovals();
    void RemoveNow(SceneObject& root);
    void PerformPendingLoad();
    // The frame a request made now belongs to (between frames: the next one).
    long RequestFrame() const { return inFrame_ ? time_.frameCount : time_.frameCount + 1; }
    void BuildScene(const SceneRegistry::Entry& entry);
    void Schedule(Component& component, std::string_view operation, float delay);
    void CancelScheduled(const Component& component, std::string_view operation);
    bool IsScheduled(const Component& component, std::string_view operation) const;
    void StartRoutine(Component& component, Routine routine);
    void StopRoutines(const Component& component);
    void CollectSubtree(SceneObject& root, std::vector<SceneObject*>& out);

    Time time_;
    double nextFrameStart_ = 0.0;
    bool inFrame_ = false;
    double physicsAccumulator_ = 0.0;
    Input input_;
    Actions actions_{input_};
    std::function<void(double, Input&)> feeder_;
    std::function<void(float)> physicsStep_;
    std::function<void(const std::string&)> sceneBuildHook_;
    std::function<void()> render_;
    std::vector<std::function<void()>> pumps_;

    std::vector<std::shared_ptr<SceneObject>> objects_;  // creation order
    std::vector<Component*> components_;                 // creation order, non-owning
    std::vector<Component*> pendingStarts_;
    std::vector<std::weak_ptr<Component>> pendingCreates_;
    std::vector<SceneObject*> removals_;
    bool removalsPending_ = false;
    int buildDepth_ = 0;
    long nextCreationOrder_ = 0;
    long nextObjectOrder_ = 0;

    std::vector<Scheduled> scheduled_;  // a min-heap by (due, order)
    std::vector<Scheduled> dueBatch_;   // the calls being run this frame
    long nextScheduleOrder_ = 0;
    std::vector<std::unique_ptr<RoutineEntry>> routines_;

    std::vector<std::pair<std::string, TemplateBuilder>> templates_;
    SceneRegistry scenes_;
    std::deque<PendingLoad> pendingLoads_;
    std::string activeScene_;
    int activeSceneIndex_ = -1;

    std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
    std::unique_ptr<PreferenceStore> prefs_;
    std::string dataFolder_;
};

}  // namespace pw
