#pragma once
// The skeleton every game scene stands on: the long-lived objects, the
// light and sky, ground to the horizon, the camera with its pivot, the
// interface canvas with the match controller's HUD and panels, the
// slingshot rig, the sound controller and the "MissedSound". A scene adds
// its targets, its dead zone and its mode controller on top.

#include "platform/core/color.hpp"
#include "platform/core/math.hpp"
#include "platform/core/world.hpp"
#include "platform/render/render_settings.hpp"
#include "scenes/kit/match_hud.hpp"
#include "scenes/kit/sling_rig.hpp"
#include "scenes/kit/ui_kit.hpp"

class SoundController;

namespace scenes {

struct GameSceneLook {
    pw::SkyKind sky = pw::SkyKind::Clear;
    float fogStart = 80.0f;
    float fogEnd = 220.0f;
    pw::Color grass = pw::Color::FromBytes(96, 150, 70);
    // Ground: horizon to horizon, or a field of this centre and size.
    bool horizonGround = false;
    pw::Vector3 groundCentre{20, 0, 0};
    pw::Vector2 groundSize{400, 80};
    float cameraX = 15.0f;            // the side view's first place along the field
    pw::Vector3 pivot{-10.0f, 0, 0};  // the side view's left edge
};

struct GameScene {
    MatchHud hud;
    SlingRig rig;
    pw::Ref<SoundController> sound;
    pw::Ref<pw::SceneObject> camera;
    pw::Ref<pw::SceneObject> pivot;
};

GameScene BuildGameScene(pw::World& world, UiKit& ui, const GameSceneLook& look);

}  // namespace scenes
