#pragma once
// What a player sees of the local advertising and game-services stand-ins,
// over every scene: the house banner, the house card, the rewarded video's
// countdown (of either advertising service), the sign-in dialog and the
// provider's leaderboard and achievements screens. It reads what the
// stand-ins have on screen after every frame's updates and shows the
// matching widgets; their buttons answer the stand-ins (close, sign in,
// cancel). While a full-screen overlay is up it takes the pointer (its
// backdrop covers the scene) and the keys before any scene component:
// Escape closes the topmost one. A real service in place of a stand-in
// draws its own screens, and this shows nothing of it.
//
// Made once by the long-lived adverts object's builder; it survives scene
// loads, and a second copy removes itself.

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/world.hpp"
#include "scenes/overlays/overlay_widgets.hpp"

namespace pw {
class LocalAdNetwork;
class LocalGameServices;
class SecondAdService;
}  // namespace pw

namespace scenes {

class StandInOverlay : public pw::Component {
  public:
    static inline pw::Ref<StandInOverlay> instance;

    // Set by AddStandInOverlay before the creation hook.
    OverlayWidgets widgets;

    // A full-screen overlay is up (the banner alone is not one).
    bool modalOpen();
    // Closes the topmost full-screen overlay as its close button would;
    // false when none is up.
    bool CloseTop();

  protected:
    void OnCreate() override;
    void OnAfterFrame() override;

  private:
    void Wire();
    // Shows and fills the widgets from the stand-ins' state.
    void Sync();
    void SyncBanner();
    void SyncVideo();
    void SyncSignIn();
    void SyncScreen();
    // Escape and the game's keys, before the scene reads them.
    void TakeKeys();

    pw::LocalAdNetwork* network();
    pw::SecondAdService* second();
    pw::LocalGameServices* games();
};

// Makes the overlays' canvas, above every scene's.
void AddStandInOverlay(pw::World& world);

}  // namespace scenes
