/*
 * Turns SDL's controller events into pad events on the Input, for one open controller at a time.
 * Handle drops events whose instance id is not the open pad's and passes the rest through ButtonOf
 * or AxisOf to Impl::Send, which stamps them with the frame's start. Device events open and close
 * the pad, and Impl::Open announces a new pad before its buttons and axes can send anything. The
 * constructor starts the subsystem and loads the mappings, and ~Impl undoes the start.
 */
#include "platform/window/game_pads.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>

#include "platform/device/log.hpp"

namespace pw {
namespace {

// An SDL button without a case here gives empty, and Handle then swallows the event without
// sending anything.
std::optional<PadButton> ButtonOf(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return PadButton::A;
        case SDL_CONTROLLER_BUTTON_B:
            return PadButton::B;
        case SDL_CONTROLLER_BUTTON_X:
            return PadButton::X;
        case SDL_CONTROLLER_BUTTON_Y:
            return PadButton::Y;
        case SDL_CONTROLLER_BUTTON_BACK:
            return PadButton::Back;
        case SDL_CONTROLLER_BUTTON_GUIDE:
            return PadButton::Guide;
        case SDL_CONTROLLER_BUTTON_START:
            return PadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            return PadButton::LeftStick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            return PadButton::RightStick;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return PadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return PadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return PadButton::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return PadButton::DpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return PadButton::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return PadButton::DpadRight;
        default:
            return std::nullopt;
    }
}

std::optional<PadAxis> AxisOf(Uint8 axis) {
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            return PadAxis::LeftX;
        case SDL_CONTROLLER_AXIS_LEFTY:
            return PadAxis::LeftY;
        case SDL_CONTROLLER_AXIS_RIGHTX:
            return PadAxis::RightX;
        case SDL_CONTROLLER_AXIS_RIGHTY:
            return PadAxis::RightY;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            return PadAxis::LeftTrigger;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            return PadAxis::RightTrigger;
        default:
            return std::nullopt;
    }
}

}  // namespace

struct GamePads::Impl {
    bool started = false;
    SDL_GameController* pad = nullptr;  // the pad in use, owned
    SDL_JoystickID id = -1;
    // The last value given for each axis, so a stick's jitter below a
    // replay's precision sends nothing.
    float axes[kPadAxisCount] = {};

    // The pad is closed while the subsystem still runs. SDL counts the starts of a subsystem, so
    // the quit must match a start that succeeded.
    ~Impl() {
        if (pad) SDL_GameControllerClose(pad);
        if (started) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }

    void Send(InputEvent e, double frameStart, Input& input) {
        e.time = frameStart;
        input.Apply(e);
    }

    // Opens the device at `index` as the pad in use when none is.
    void Open(int index, double frameStart, Input& input) {
        // A joystick that SDL has no controller mapping for is passed over. The test on `pad`
        // keeps the current one in use when a second device is plugged in.
        if (pad || !SDL_IsGameController(index)) return;
        pad = SDL_GameControllerOpen(index);
        if (!pad) {
            Log::Warning(std::string("cannot open the game controller: ") + SDL_GetError());
            return;
        }
        // Later events name the pad by this instance id; the device index can shift as devices
        // come and go.
        id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
        // A new pad is measured from rest. Otherwise its first reading could equal the former
        // pad's last value and be dropped as unchanged.
        for (float& a : axes)
            a = 0.0f;
        // SDL gives null for a controller without a name, and a std::string cannot be built from
        // null.
        const char* name = SDL_GameControllerName(pad);
        Log::Info(std::string("controller connected: ") + (name ? name : "unnamed"));
        InputEvent e;
        e.type = InputEvent::Type::PadAdded;
        Send(e, frameStart, input);
    }
};

GamePads::GamePads(const std::string& mappingsFile) : impl_(std::make_unique<Impl>()) {
    impl_->started = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!impl_->started) {
        Log::Info(std::string("no game controllers: ") + SDL_GetError());
        return;
    }
    std::error_code ec;
    // With the error code passed in, a missing or unreachable file gives false instead of an
    // exception.
    if (!mappingsFile.empty() && std::filesystem::is_regular_file(mappingsFile, ec)) {
        const int added = SDL_GameControllerAddMappingsFromFile(mappingsFile.c_str());
        if (added < 0) {
            Log::Warning("cannot read the controller mappings " + mappingsFile + ": " +
                         SDL_GetError());
        } else {
            Log::Info("controller mappings: " + std::to_string(added) + " from " + mappingsFile);
        }
    }
}

GamePads::~GamePads() = default;

float GamePads::AxisValue(int raw, bool flip) {
    // The lowest raw value, -32768, gives about -1.00003, which the clamp brings to -1. Raw 16384
    // gives 0.500015, rounded to 0.5, or -0.5 with `flip`.
    const double v = std::clamp(raw / 32767.0, -1.0, 1.0) * (flip ? -1.0 : 1.0);
    return static_cast<float>(std::round(v * 1e4) / 1e4);
}

bool GamePads::Handle(const SDL_Event& ev, double frameStart, Input& input) {
    Impl& p = *impl_;
    switch (ev.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // For an added device `which` is a device index; the removal, button and axis events
            // carry an instance id.
            p.Open(ev.cdevice.which, frameStart, input);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED: {
            if (!p.pad || ev.cdevice.which != p.id) return true;
            SDL_GameControllerClose(p.pad);
            // Cleared before the loop below, since Open does nothing while a pad is set.
            // PadRemoved also goes out before the PadAdded of the pad taking over.
            p.pad = nullptr;
            p.id = -1;
            Log::Info("controller disconnected");
            InputEvent e;
            e.type = InputEvent::Type::PadRemoved;
            p.Send(e, frameStart, input);
            // Another attached pad takes over.
            for (int i = 0; !p.pad && i < SDL_NumJoysticks(); ++i)
                p.Open(i, frameStart, input);
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            if (!p.pad || ev.cbutton.which != p.id) return true;
            const auto button = ButtonOf(ev.cbutton.button);
            if (!button) return true;
            InputEvent e;
            e.type = InputEvent::Type::PadButton;
            e.button = *button;
            e.pressed = ev.type == SDL_CONTROLLERBUTTONDOWN;
            p.Send(e, frameStart, input);
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            if (!p.pad || ev.caxis.which != p.id) return true;
            const auto axis = AxisOf(ev.caxis.axis);
            if (!axis) return true;
            // SDL's sticks read +y down; ours +y up, as the viewport.
            const bool flip = *axis == PadAxis::LeftY || *axis == PadAxis::RightY;
            const float value = AxisValue(ev.caxis.value, flip);
            float& last = p.axes[static_cast<std::size_t>(*axis)];
            // Compared after rounding: raw 16384 and 16385 both give 0.5 on an unflipped axis, so
            // moving between them sends nothing.
            if (value == last) return true;
            last = value;
            InputEvent e;
            e.type = InputEvent::Type::PadAxis;
            e.axis = *axis;
            e.value = value;
            p.Send(e, frameStart, input);
            return true;
        }
        default:
            return false;
    }
}

}  // namespace pw
