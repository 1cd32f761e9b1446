/*
 * Moves the marker with its board on each frame of the side view, and switches the face only when
 * the view changes.
 */
#include "scenes/kit/side_view_marker.hpp"

#include "game_state/match_state.hpp"

namespace scenes {

void SideViewMarker::OnStart() {
    if (pw::SceneObject* f = face.get()) f->SetActive(false);
    shown_ = false;
}

void SideViewMarker::OnAfterFrame() {
    const MatchState* match = MatchState::current.get();
    const bool show = match && !match->fpvMode;
    // Placed before the face is switched on, so it does not appear at an outdated position.
    if (show) Place();
    if (show == shown_) return;
    shown_ = show;
    if (pw::SceneObject* f = face.get()) f->SetActive(show);
}

void SideViewMarker::Place() {
    pw::Transform& t = transform();
    if (const pw::SceneObject* parent = gameObject().parentObject())
        t.SetPosition(parent->transform().position() + offset);
    t.SetRotation(pw::Quaternion::identity());
}

}  // namespace scenes
