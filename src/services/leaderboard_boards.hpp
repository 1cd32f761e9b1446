#pragma once
// `LeaderboardBoards`: the leaderboard panel of the game's own server. It
// shows one proven board at a time (the twenty Arcade levels, Time Attack,
// Distance): its top entries, the player's own rank and a status line that
// says plainly when the boards cannot be reached. Boards are read through
// the game-services provider each time the panel opens or the board
// changes; an answer for a board no longer shown is dropped.

#include <array>
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/sdk/game_services.hpp"

namespace pw {
class SceneObject;
class Text;
}  // namespace pw

class LeaderboardBoards : public pw::Component {
  public:
    static constexpr int kRows = 10;
    static constexpr int kArcadeLevels = 20;
    // As long as a profile name may be.
    static constexpr std::size_t kNameMaxLength = 16;
    static constexpr const char* kLoading = "Loading...";
    static constexpr const char* kNoServer = "Offline: no server chosen (see Game Services).";
    static constexpr const char* kOffline = "Offline: the server cannot be reached.";
    static constexpr const char* kNoScore = "You have no score on this board yet.";
    static constexpr const char* kEmpty = "No scores on this board yet.";
    static constexpr const char* kFetching = "Fetching the run...";
    static constexpr const char* kWatchOffline = "Offline: the run cannot be fetched.";
    static constexpr const char* kWatchMissing = "This run is not available.";

    struct Row {
        pw::Ref<pw::Text> rank, name, score;
        // WATCH: shown for an entry whose run the server keeps.
        pw::Ref<pw::SceneObject> watch;
    };
    pw::Ref<pw::Text> boardName;
    std::array<Row, kRows> rows;
    pw::Ref<pw::Text> mine;
    pw::Ref<pw::Text> status;

    LeaderboardBoards();

    void NextBoard();
    void PreviousBoard();
    // Reads the board shown again.
    void Refresh();
    // Fetches the run of the entry in row `row` (0 for the first) through
    // the provider and has it watched (`RunWatcher`); the status says what
    // went wrong, if anything. Nothing while a watch plays.
    void Watch(int row);
    bool watching() const { return watching_; }

    // The boards in the order the panel steps through them.
    static std::vector<std::string> Boards();
    static std::string BoardTitle(const std::string& board);
    // A score as the board shows it (Distance: metres from centimetres).
    static std::string FormatScore(const std::string& board, std::int64_t score);
    const std::string& shownBoard() const;
    int readsAnswered() const { return answered_; }

  protected:
    void OnEnable() override;
    void OnFrame() override;

  private:
    void Show(const pw::BoardPage& page);
    void ClearRows();
    void FetchFailed(const pw::ReplayFetch& fetch);

    struct Shown {
        std::string submission, name, score;
    };
    std::array<Shown, kRows> shown_;
    bool fetching_ = false;
    bool watching_ = false;
    int fetch_ = 0;
    std::string watchedName_;

    int board_ = 0;
    int request_ = 0;
    int answered_ = 0;
};
