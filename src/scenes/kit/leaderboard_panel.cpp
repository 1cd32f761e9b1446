/*
 * Lays out the leaderboard's widgets in a panel's box and wires them to a LeaderboardBoards
 * component placed on the panel itself. The component receives the labels and watch buttons it is
 * to work with, while the buttons call back into it through a reference.
 */
#include "scenes/kit/leaderboard_panel.hpp"

#include <string>

#include "platform/ui/button.hpp"
#include "platform/ui/text.hpp"
#include "scenes/kit/bind.hpp"
#include "services/leaderboard_boards.hpp"

namespace scenes {
namespace {

// Offsets from the box's top edge, reference units.
constexpr float kSelectorY = -170;
constexpr float kFirstRowY = -240;
constexpr float kRowStep = 48;
constexpr float kRowHeight = 44;
// Positions are centres, so a tenth row at -672 ends at -694, above this line's top edge at -706;
// an eleventh would run into it.
constexpr float kMineY = -730;
constexpr float kStatusY = -780;

}  // namespace

pw::Ref<LeaderboardBoards> AddLeaderboardBoards(UiKit& ui, pw::Ref<pw::SceneObject> panel,
                                                pw::Ref<pw::SceneObject> box) {
    auto boards = panel->AddComponent<LeaderboardBoards>();
    const pw::Ref<LeaderboardBoards> ref = boards;
    // Anchored to the middle of the top edge: x runs from the box's centre line and y is negative
    // downwards.
    const auto top = [](float width, float height, float x, float y) {
        return Place{{0.5f, 1.0f}, {width, height}, {x, y}};
    };
    ui.Button(box, "Button_Board_Previous", "<", top(110, 70, -470, kSelectorY),
              Bind(ref, &LeaderboardBoards::PreviousBoard));
    ui.Button(box, "Button_Board_Next", ">", top(110, 70, 470, kSelectorY),
              Bind(ref, &LeaderboardBoards::NextBoard));
    boards->boardName = ui.Label(box, "BoardName", "", top(700, 70, 0, kSelectorY), 44);
    for (int i = 0; i < LeaderboardBoards::kRows; ++i) {
        const float y = kFirstRowY - kRowStep * static_cast<float>(i);
        const std::string n = std::to_string(i + 1);
        // The columns span -540 to -420, -400 to 140, 140 to 400 and 420 to 570; widening one
        // means moving its neighbours.
        LeaderboardBoards::Row& row = boards->rows[static_cast<std::size_t>(i)];
        row.rank = ui.Label(box, "BoardRank_" + n, "", top(120, kRowHeight, -480, y), 32,
                            pw::TextAnchor::MiddleRight);
        row.name = ui.Label(box, "BoardEntryName_" + n, "", top(540, kRowHeight, -130, y), 32,
                            pw::TextAnchor::MiddleLeft);
        // A name too wide for its column shows its first line only.
        row.name->truncate = true;
        row.score = ui.Label(box, "BoardScore_" + n, "", top(260, kRowHeight, 270, y), 32,
                             pw::TextAnchor::MiddleRight, palette::kButton);
        auto watch =
            ui.Button(box, "Button_Watch_" + n, "WATCH", top(150, kRowHeight, 495, y), [ref, i] {
                // The row index is copied into each button's handler, and a press after the
                // component is gone does nothing.
                if (LeaderboardBoards* b = ref.get()) b->Watch(i);
            });
        row.watch = watch->gameObject().self();
        row.watch->SetActive(false);
    }
    boards->mine = ui.Label(box, "BoardMine", "", top(1000, 48, 0, kMineY), 34);
    boards->status = ui.Label(box, "BoardStatus", "", top(1100, 44, 0, kStatusY), 30);
    return ref;
}

}  // namespace scenes
