#pragma once
// Replay files: timed input events as plain text, one event a line.
//
//     # seconds  event  arguments
//     0.10  down 0.50 0.50     # pointer pressed at viewport (x, y), origin bottom-left
//     0.30  move 0.62 0.32     # pointer moved while held
//     0.90  up   0.62 0.32     # released
//     1.50  key  escape down   # a key (names below), down | up
//     2.00  press StartPlay    # tap the centre of the widget of that object name
//     2.05  press Player_Name_Field   # a tap on an input field focuses it, text selected
//     2.10  text "Ann Lee"     # typed text for the focused input field
//     2.20  text Ann           # one word needs no quotes
//     3.00  pad added          # a game controller was connected
//     3.10  pad button a down  # a pad button (names below), down | up
//     3.20  pad axis leftx -0.5000   # a stick (-1..1, +y up) or trigger (0..1)
//     4.00  pad removed        # it was disconnected: what it held is let go
//
// Keys: escape, r, a, f11, and for editing a focused field backspace,
// delete, left, right, home, end, return, tab, ctrl, c and v (Ctrl+A, C, V
// select all, copy, paste), and in a match space, up and down (left and
// right too) to pull and aim; the other letters b ... z and the digits 0 ... 9
// for actions the player bound to them. A held key's repeats are further downs.
//
// Pad buttons: a, b, x, y, back, guide, start, leftstick, rightstick,
// leftshoulder, rightshoulder, dpup, dpdown, dpleft, dpright. Axes: leftx,
// lefty, rightx, righty, lefttrigger, righttrigger, with values in [-1, 1].
//
// Text is passed on as its bytes (UTF-8 as typed), 1 to 512 of them. A bare
// word may not hold quotes, backslashes or control characters. Quoted, it
// may hold spaces and `#`; inside the quotes `\"` is a quote, `\\` a
// backslash and `\xNN` any byte (two hex digits); other escapes and raw
// control characters are refused.
//
// `#` starts a comment, also after an event; blank lines are allowed; fields
// are separated by spaces or tabs (a trailing carriage return is ignored).
// Times are seconds of unscaled time since the run began, finite, not
// negative and in non-decreasing order; viewport coordinates lie in [-1, 2];
// a press names one scene object (one field, so no spaces, tabs or `#`, and
// no control characters).
// Anything else refuses the whole file, naming the first bad line, so a
// broken replay never plays half its events.
//
// A run replay (one finished match, as the game records it to be checked)
// adds three kinds of line to the events:
//
//     run version 0.22.0       # the run's header: `run NAME VALUE`, one
//     run seed 1234            #   value a line, each name once, every one
//     run mode arcade          #   before the first frame time or event
//     dt 0.0166 x120           # 120 frames of 0.0166 s each, in order
//     dt 0.017213              # one frame (x1 may be left out)
//     0.3000 down 0.5 0.5      # the events, times counted from the run's start
//     end                      # the last line: a run that lacks it was cut short
//
// Header names are 1 to 32 of a-z, 0-9 and `_`; a value is one field
// without control characters. The game reads the names it knows; this
// format only keeps them in order with their line numbers. Frame times are
// the seconds each frame lasted, in (0, 1], written so they read back
// exactly (so a run played at a varying frame rate replays to the same
// frames); equal neighbours share a line. A file without frame times plays
// at the player's frame times (the old behaviour), and a file without a
// header needs no `end` (old replays load as they did). At most
// kMaxReplayFrames frames; only comments and blank lines may follow `end`.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/input_event.hpp"

namespace pw {

// A `run NAME VALUE` line of a run replay's header.
struct ReplayHeaderLine {
    std::string name;
    std::string value;
    int line = 0;  // 1-based, for messages about the value
};

// `count` frames in a row that each lasted `seconds`.
struct FrameTimeRun {
    double seconds = 0.0;
    std::uint64_t count = 0;
};

struct ReplayParseResult {
    std::vector<InputEvent> events;  // empty unless ok
    std::vector<ReplayHeaderLine> header;
    std::vector<FrameTimeRun> frameTimes;  // empty: the player's own frame times
    std::uint64_t frameCount = 0;          // the frames of frameTimes, summed
    bool ended = false;                    // an `end` line closed the file
    bool ok = false;
    std::string error;  // "replay line 3: unknown event 'jump'"
    int errorLine = 0;  // 1-based; 0 when ok or when the file could not be read
};

// Lines longer than this are refused (no real event needs a tenth of it).
inline constexpr std::size_t kMaxReplayLineLength = 4096;
// The most bytes one text event holds (the window's typed pieces are far
// shorter; the cap keeps every written text line within the line limit).
inline constexpr std::size_t kMaxReplayTextBytes = 512;
// Files larger than this are refused by LoadReplayFile.
inline constexpr std::size_t kMaxReplayFileBytes = 8u * 1024u * 1024u;
// The most frames a replay's frame times may add up to (over four hours at
// 60 frames a second): a short file cannot ask for endless frames.
inline constexpr std::uint64_t kMaxReplayFrames = 1'000'000;
// The most characters of a header line's name.
inline constexpr std::size_t kMaxReplayHeaderName = 32;

ReplayParseResult ParseReplay(std::string_view text);
// Reads and parses a file; a missing, unreadable or oversized file gives a
// result that is not ok with a message naming the path.
ReplayParseResult LoadReplayFile(const std::string& path);

// One line, without the newline: "0.1000 down 0.5000 0.5000",
// "1.5000 key escape down", "2.0000 press StartPlay", "3.1000 pad button a down",
// "3.2000 pad axis leftx -0.5000", "2.1000 text \"Ann\"" (text
// always quoted, with control bytes, quotes and backslashes escaped). Coordinates are rounded to 4
// decimals; times are cut down to 4 decimals, never rounded up, so an event stamped with a frame's
// start time still plays in that frame (rounding 1/60 up to 0.0167 would move it to the next one).
std::string FormatReplayEvent(const InputEvent& event);
// A whole file: a comment line naming the columns, then one line per event.
std::string FormatReplay(const std::vector<InputEvent>& events);

// Adds one frame that lasted `seconds` to `runs`, joining the last run when
// it lasted the same.
void AppendFrameTime(std::vector<FrameTimeRun>& runs, double seconds);
// "dt 0.0166 x120", "dt 0.017213" (shortest text that reads back exactly).
std::string FormatFrameTimeRun(const FrameTimeRun& run);
// A run replay: the header, the frame times, the events (their times,
// coordinates and axis values written so they read back exactly, unlike
// FormatReplayEvent's) and `end`.
std::string FormatRunReplay(const std::vector<ReplayHeaderLine>& header,
                            const std::vector<FrameTimeRun>& frameTimes,
                            const std::vector<InputEvent>& events);

}  // namespace pw
