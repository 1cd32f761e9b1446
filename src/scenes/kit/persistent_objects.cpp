/*
 * Adds the settings objects on every call, but tests a static reference before building the
 * adverts or the pad notice, so a repeated call skips whichever of those two already exists.
 */
#include "scenes/kit/persistent_objects.hpp"

#include "ads/ads_controller.hpp"
#include "frontend/pad_notice.hpp"
#include "persistence/controls_file.hpp"
#include "persistence/io.hpp"
#include "scenes/kit/pad_notice_layer.hpp"
#include "scenes/splash/long_lived_adverts.hpp"

namespace scenes {

void AddPersistentObjects(pw::World& world) {
    world.CreateObject("IO")->AddComponent<IO>();
    ControlsFile::AddTo(world);
}

void AddLongLivedLayers(pw::World& world) {
    AddPersistentObjects(world);
    if (!AdsController::Ads) AddLongLivedAdverts(world);
    if (!PadNotice::instance) AddPadNoticeLayer(world);
}

}  // namespace scenes
