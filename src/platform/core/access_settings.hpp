#pragma once
// What the player set for eyes and hands: a world service
// (`world.Service<pw::AccessSettings>()`) that the settings panels change and
// the scenes read. It is kept with the key bindings in the controls file of
// the data folder. Only how the game is shown and held changes with it, never
// a rule. A replay's pull and stick lines are read through the toggle and the
// stick sensitivity in force, as the player's own presses are.

namespace pw {

struct AccessSettings {
    static constexpr int kMinInterfaceScale = 75;  // percent
    static constexpr int kMaxInterfaceScale = 200;
    static constexpr int kMinStickSensitivity = 50;  // percent
    static constexpr int kMaxStickSensitivity = 200;

    // The interface drawn at this share of its usual size.
    int interfaceScale = 100;
    // Score bands, pop-ups and ring highlights in colours told apart by
    // players with red-green colour blindness.
    bool colourBlindPalette = false;
    // Lightning and sky flashes drawn as a soft dimming, never a full-screen flash.
    bool reduceFlashing = false;
    // The camera shakes on hits and breaks.
    bool cameraShake = true;
    // A pull is started by one press and thrown by the next, for players
    // who cannot hold a button.
    bool togglePull = false;
    // How far the stick moves a pull, percent of the usual reach.
    int stickSensitivity = 100;

    // Raised by whoever changes a field, so the controls file knows to save.
    int revision = 0;
};

}  // namespace pw
