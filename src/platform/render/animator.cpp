/*
 * Keeps named clips and writes the current one's sampled values into the transforms of an object
 * hierarchy. Play picks a state by index and looks up one target per track; from then on OnFrame
 * advances the clock and Pose samples the tracks at that time. Pose reads targets_ and the clip's
 * tracks side by side, so their order has to match.
 */
#include "platform/render/animator.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/device/log.hpp"

namespace pw {

void Animator::AddState(std::string name, Clip clip) {
    for (Clip::Track& track : clip.tracks) {
        // Evaluate and length rely on this order. The sort is stable, so keys sharing a time stay
        // as given, and a jump between two values runs in the direction it was written.
        std::stable_sort(
            track.keys.begin(), track.keys.end(),
            [](const Clip::Keyframe& a, const Clip::Keyframe& b) { return a.time < b.time; });
    }
    for (State& s : states_) {
        if (s.name == name) {
            // The state keeps its place in the vector, so current_ still points at the same name.
            s.clip = std::move(clip);
            return;
        }
    }
    states_.push_back({std::move(name), std::move(clip)});
}

bool Animator::HasState(std::string_view name) const {
    return std::any_of(states_.begin(), states_.end(),
                       [&](const State& s) { return s.name == name; });
}

void Animator::Play(std::string_view state) {
    const auto found = std::find_if(states_.begin(), states_.end(),
                                    [&](const State& s) { return s.name == state; });
    if (found == states_.end()) {
        Log::Error("animator on '" + gameObject().name() + "': no state '" + std::string(state) +
                   "'");
        return;
    }
    // An index stays valid when AddState later makes the vector grow, where a pointer would not.
    current_ = static_cast<int>(found - states_.begin());
    time_ = 0.0f;
    targets_.clear();
    for (const Clip::Track& track : found->clip.tracks) {
        Ref<SceneObject> target =
            track.path.empty() ? gameObject().self() : gameObject().FindChild(track.path);
        if (!target) {
            Log::Error("animator on '" + gameObject().name() + "', state '" + found->name +
                       "': no child '" + track.path + "'");
        }
        // A missing child is stored too, as an empty reference, to keep targets_[i] belonging to
        // tracks[i]; Pose skips it.
        targets_.push_back(target);
    }
    Pose();
}

void Animator::Stop() {
    current_ = -1;
    targets_.clear();
}

const std::string& Animator::currentState() const {
    static const std::string kNone;
    return current_ >= 0 ? states_[static_cast<std::size_t>(current_)].name : kNone;
}

bool Animator::isPlaying() const {
    if (current_ < 0) return false;
    const Clip& clip = states_[static_cast<std::size_t>(current_)].clip;
    return clip.loop || time_ < clip.length();
}

void Animator::OnStart() {
    // A Play made before the start takes precedence over the default.
    if (current_ < 0 && !defaultState.empty()) Play(defaultState);
}

void Animator::OnFrame() {
    if (current_ < 0) return;
    time_ += world().time().deltaTime * speed_;
    Pose();
}

void Animator::Pose() {
    const Clip& clip = states_[static_cast<std::size_t>(current_)].clip;
    const float length = clip.length();
    float t = time_;
    if (clip.loop && length > 0.0f) {
        // fmod keeps the sign of its first argument, which matters when a negative speed runs the
        // clock below zero: with length 2, a time of -0.5 stays -0.5 and is then moved to 1.5.
        t = std::fmod(t, length);
        if (t < 0.0f) t += length;
    } else {
        // A looping clip of length 0 also lands here, since fmod by zero would give NaN.
        t = std::clamp(t, 0.0f, length);
    }
    for (std::size_t i = 0; i < clip.tracks.size() && i < targets_.size(); ++i) {
        SceneObject* target = targets_[i].get();
        if (!target) continue;
        const Clip::Track& track = clip.tracks[i];
        const Vector3 value = Clip::Evaluate(track.keys, t);
        Transform& tr = target->transform();
        switch (track.property) {
            case Clip::Property::LocalPosition:
                tr.SetLocalPosition(value);
                break;
            case Clip::Property::LocalEulerAngles:
                tr.SetLocalEulerAngles(value);
                break;
            case Clip::Property::LocalScale:
                tr.SetLocalScale(value);
                break;
        }
    }
}

}  // namespace pw
