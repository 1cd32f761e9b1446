#pragma once
// Plays named animation states on its object's hierarchy. States are
// procedural clips registered by the scene builder; Play starts one from
// its beginning, and the frame hook advances it by scaled time times the
// speed (so it freezes at time scale 0 and speed 0).

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/render/animation_clip.hpp"

namespace pw {

class SceneObject;

class Animator : public Component {
  public:
    using Clip = AnimationClip;

    // Replaces a state of the same name. Keys are put in time order.
    void AddState(std::string name, Clip clip);
    bool HasState(std::string_view name) const;

    // Starts the state from its beginning and poses the hierarchy at once.
    // An unknown state writes a log line and changes nothing.
    void Play(std::string_view state);
    // Leaves the pose as it is and plays nothing.
    void Stop();

    void SetSpeed(float speed) { speed_ = speed; }
    float speed() const { return speed_; }

    // The state playing, or empty.
    const std::string& currentState() const;
    // Seconds into the current state (scaled time times the speed).
    float stateTime() const { return time_; }
    // A state is playing and, unless it loops, has not reached its end.
    bool isPlaying() const;

    // Played when the animator starts, when set.
    std::string defaultState;

  protected:
    void OnStart() override;
    void OnFrame() override;

  private:
    struct State {
        std::string name;
        Clip clip;
    };

    void Pose();

    std::vector<State> states_;
    int current_ = -1;
    float time_ = 0.0f;
    float speed_ = 1.0f;
    std::vector<Ref<SceneObject>> targets_;  // one per track of the current state
};

}  // namespace pw
