#pragma once
// The input the game reads each frame: the primary pointer (mouse or first
// touch) and a few keys.
//
// The runner calls BeginFrame at the start of every frame, then Apply for
// each event of that frame (from the window, a replay, or a test). "Went
// down" and "went up" stay set for the rest of that frame, so a press and a
// release inside one frame are both seen: a quick tap is never lost.
//
// A press while already held (a key's auto-repeat, a second Down from the
// window) does not count as a new press, and a release of something not held
// (its press was dropped by Reset) does not count as a release; either still
// updates the pointer position.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "platform/input/input_event.hpp"

namespace pw {

class Input {
  public:
    // Clears the this-frame flags; held state and position carry over.
    void BeginFrame();
    void Apply(const InputEvent& event);

    bool PointerWentDown() const { return pointer_.wentDown; }
    bool PointerWentUp() const { return pointer_.wentUp; }
    bool PointerHeld() const { return pointer_.held; }
    // The last position seen by any pointer event (held or not).
    ViewportPoint PointerPosition() const { return position_; }

    // Events applied since the input was made, and whether the pointer or
    // any key is held: a frame that adds no event with nothing held is one
    // the player left alone.
    std::uint64_t eventCount() const { return eventCount_; }
    bool AnythingHeld() const;

    bool KeyWentDown(Key key) const;
    bool KeyWentUp(Key key) const;
    bool KeyHeld(Key key) const;
    // Takes this frame's press and release of the key for whoever asks
    // first (an overlay on top of the scene): for the rest of the frame it
    // reads as neither gone down nor up. Held state is kept.
    void ClaimKey(Key key);
    // The same for a pad button: its press or release this frame is taken.
    void ClaimPadButton(PadButton button);

    // The game controller in use. A pad's button or axis event counts
    // whether or not `pad added` came first (a replay may start mid-game).
    bool PadConnected() const { return pad_.connected; }
    // This frame a pad came or went.
    bool PadWentAway() const { return pad_.removed; }
    bool PadArrived() const { return pad_.added; }
    bool PadButtonWentDown(PadButton button) const;
    bool PadButtonWentUp(PadButton button) const;
    bool PadButtonHeld(PadButton button) const;
    // Held when the pad went away this frame (let go, not released).
    bool PadButtonLost(PadButton button) const;
    // -1..1 (triggers 0..1); 0 with no pad.
    float PadAxisValue(PadAxis axis) const;
    // An axis read as a button (a trigger): pressed at kAxisPressAt and
    // beyond, let go below kAxisReleaseBelow, so a trigger resting near the
    // threshold does not chatter.
    static constexpr float kAxisPressAt = 0.5f;
    static constexpr float kAxisReleaseBelow = 0.3f;
    bool PadAxisWentDown(PadAxis axis) const;
    bool PadAxisWentUp(PadAxis axis) const;
    bool PadAxisHeld(PadAxis axis) const;
    bool PadAxisLost(PadAxis axis) const;

    // True when the pointer is over the interface (a button, a panel), so
    // the game does not treat the press as a pull of the sling. Asks the
    // installed query with the current position; false with none installed.
    bool PointerOverInterface() const;
    void SetInterfaceQuery(std::function<bool(ViewportPoint)> query);

    // Releases everything and clears the frame flags (a scene change, the
    // window losing focus). The position, the query, the recorder, the
    // typing sink and whether a pad is connected stay.
    void Reset();

    // Called with every event given to Apply, after it is applied. A press
    // by widget name is ignored here and not recorded: the scripted input
    // applies (and so records) the pointer down and up it stands for.
    void SetRecorder(std::function<void(const InputEvent&)> recorder);

    // Typed text and every key event (a held key's repeated presses too)
    // are offered to the typing sink first, with this input as it stands
    // before the event (so Ctrl held is readable). When it takes a key's
    // press (a text field has the focus) the press changes no key state:
    // the game never sees it. Releases always reach the key state, so a key
    // held when a field took the focus is not left held. Text changes no
    // state either way. The interface layer installs the sink.
    using TypingSink = std::function<bool(const InputEvent&, const Input&)>;
    void SetTypingSink(TypingSink sink);

  private:
    struct ButtonState {
        bool held = false;
        bool wentDown = false;
        bool wentUp = false;
        bool lost = false;  // held until its device went away this frame
    };
    struct PadState {
        bool connected = false;
        bool added = false, removed = false;  // this frame
        std::array<ButtonState, kPadButtonCount> buttons{};
        std::array<float, kPadAxisCount> axes{};
        std::array<ButtonState, kPadAxisCount> axisButtons{};
    };
    void ApplyPad(const InputEvent& event);
    // Lets go of everything the pad holds, marking what was held as lost.
    void DropPad();

    // A press of something held, or a release of something not held, is
    // ignored (see above).
    static void Press(ButtonState& state);
    static void Release(ButtonState& state);
    // The key's slot, or null for a value outside the enum (a bad cast
    // upstream), which then reads as never pressed.
    ButtonState* KeyState(Key key);
    const ButtonState* KeyState(Key key) const;

    ButtonState pointer_;
    ViewportPoint position_;
    std::uint64_t eventCount_ = 0;
    std::array<ButtonState, kKeyCount> keys_{};
    PadState pad_;
    std::function<bool(ViewportPoint)> interfaceQuery_;
    std::function<void(const InputEvent&)> recorder_;
    TypingSink typingSink_;
};

}  // namespace pw
