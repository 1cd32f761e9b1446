/*
 * Shows one leaderboard at a time and starts the replay of a listed run. Changing board, enabling
 * the panel or the end of a watch all go through Refresh, which clears the rows and asks the
 * provider for a page; Show fills them when the answer comes. Watch fetches a row's replay and
 * hands it to the RunWatcher service, which OnFrame then polls. Answers arrive through callbacks,
 * so counters tell a current answer from a stale one.
 */
#include "services/leaderboard_boards.hpp"

#include <cstdio>

#include "platform/core/world.hpp"
#include "platform/ui/outside_text.hpp"
#include "platform/ui/text.hpp"
#include "services/run_watcher.hpp"
#include "services/service_ids.hpp"

namespace {

void SetText(const pw::Ref<pw::Text>& label, std::string text) {
    if (pw::Text* t = label.get()) t->text = std::move(text);
}

}  // namespace

LeaderboardBoards::LeaderboardBoards() {
    Expose("NextBoard", &LeaderboardBoards::NextBoard);
    Expose("PreviousBoard", &LeaderboardBoards::PreviousBoard);
}

std::vector<std::string> LeaderboardBoards::Boards() {
    std::vector<std::string> boards;
    for (int level = 1; level <= kArcadeLevels; ++level)
        boards.push_back(ServiceIds::leaderboard_arcade_level_prefix + std::to_string(level));
    boards.emplace_back(ServiceIds::leaderboard_time_attack);
    boards.emplace_back(ServiceIds::leaderboard_distance);
    return boards;
}

std::string LeaderboardBoards::BoardTitle(const std::string& board) {
    const std::string prefix = ServiceIds::leaderboard_arcade_level_prefix;
    // A starts-with test: what follows the prefix is the level number, so the prefix plus 7 reads
    // \"Arcade level 7\". An id that matches no case is shown as it is.
    if (board.rfind(prefix, 0) == 0) return "Arcade level " + board.substr(prefix.size());
    if (board == ServiceIds::leaderboard_time_attack) return "Time Attack";
    if (board == ServiceIds::leaderboard_distance) return "Distance";
    return board;
}

std::string LeaderboardBoards::FormatScore(const std::string& board, std::int64_t score) {
    if (board != ServiceIds::leaderboard_distance) return std::to_string(score);
    char text[48];
    // Distance scores are whole centimetres: 1205 splits into 12 and 05 and prints as 12.05 M. The
    // two-digit padding keeps it from reading 12.5.
    std::snprintf(text, sizeof text, "%lld.%02lld M", static_cast<long long>(score / 100),
                  static_cast<long long>((score < 0 ? -score : score) % 100));
    return text;
}

const std::string& LeaderboardBoards::shownBoard() const {
    // Built once and kept for the run, so the returned reference stays valid after the call.
    static const std::vector<std::string> boards = Boards();
    return boards[static_cast<std::size_t>(board_)];
}

void LeaderboardBoards::OnEnable() {
    Refresh();
}

void LeaderboardBoards::NextBoard() {
    board_ = (board_ + 1) % static_cast<int>(Boards().size());
    Refresh();
}

void LeaderboardBoards::PreviousBoard() {
    const int count = static_cast<int>(Boards().size());
    // Adding the count before subtracting keeps the remainder from going negative: with 22 boards,
    // stepping back from 0 gives 21 % 22 = 21, the last one.
    board_ = (board_ + count - 1) % count;
    Refresh();
}

void LeaderboardBoards::ClearRows() {
    for (Row& row : rows) {
        SetText(row.rank, "");
        SetText(row.name, "");
        SetText(row.score, "");
    }
    SetText(mine, "");
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Forgetting the entry as well as its labels makes Watch refuse a row that shows nothing.
        shown_[i] = {};
        if (pw::SceneObject* button = rows[i].watch.get()) button->SetActive(false);
    }
}

void LeaderboardBoards::Refresh() {
    const std::string& board = shownBoard();
    SetText(boardName, BoardTitle(board));
    ClearRows();
    // Raised before the provider check, so an answer still on its way for the previous board is
    // dropped even when this call ends early.
    const int request = ++request_;
    pw::GameServices* services = world().FindService<pw::GameServices>();
    if (!services || !services->HasBoards()) {
        SetText(status, kNoServer);
        return;
    }
    SetText(status, kLoading);
    const pw::Ref<LeaderboardBoards> me = self<LeaderboardBoards>();
    services->ReadBoard(
        board, kRows,
        [me, request](pw::BoardPage page) {
            LeaderboardBoards* panel = me.get();
            // Only the answer for the board shown now.
            if (!panel || panel->request_ != request) return;
            panel->Show(page);
        },
        weak_from_this());
}

void LeaderboardBoards::Show(const pw::BoardPage& page) {
    ++answered_;
    ClearRows();
    if (!page.online) {
        SetText(status, kOffline);
        return;
    }
    const std::string& board = shownBoard();
    for (std::size_t i = 0; i < rows.size() && i < page.entries.size(); ++i) {
        const pw::BoardEntry& entry = page.entries[i];
        SetText(rows[i].rank, std::to_string(entry.rank) + ".");
        SetText(rows[i].name, pw::CleanOutsideText(entry.name, kNameMaxLength));
        SetText(rows[i].score, FormatScore(board, entry.score));
        // Kept for Watch, which needs the submission id and the same cleaned name and score the
        // row displays.
        shown_[i] = {entry.submission, pw::CleanOutsideText(entry.name, kNameMaxLength),
                     FormatScore(board, entry.score)};
        if (pw::SceneObject* button = rows[i].watch.get())
            button->SetActive(!entry.submission.empty());
    }
    if (page.mine) {
        SetText(mine, "Your rank: " + std::to_string(page.mine->rank) + ", " +
                          FormatScore(board, page.mine->score));
    } else {
        SetText(mine, kNoScore);
    }
    SetText(status, page.entries.empty() ? kEmpty : "");
}

void LeaderboardBoards::Watch(int row) {
    // One replay at a time: refused while a fetch is pending or a run is being watched.
    if (row < 0 || row >= kRows || fetching_ || watching_) return;
    const Shown& entry = shown_[static_cast<std::size_t>(row)];
    if (entry.submission.empty()) return;
    pw::GameServices* services = world().FindService<pw::GameServices>();
    if (!services || !services->HasBoards()) {
        SetText(status, kNoServer);
        return;
    }
    fetching_ = true;
    watchedName_ = entry.name;
    SetText(status, kFetching);
    const int request = ++fetch_;
    const pw::Ref<LeaderboardBoards> me = self<LeaderboardBoards>();
    // Copied now, as is the name, because changing board during the fetch clears the entry it
    // refers to.
    const std::string banner = "WATCHING: " + entry.name + ", " + entry.score;
    services->FetchReplay(
        entry.submission,
        [me, request, banner](pw::ReplayFetch fetch) {
            LeaderboardBoards* panel = me.get();
            if (!panel || panel->fetch_ != request) return;
            // Released before the outcome is examined, so the player can try again after a failed
            // fetch or a replay that won't start.
            panel->fetching_ = false;
            if (!fetch.ok) {
                panel->FetchFailed(fetch);
                return;
            }
            std::string problem;
            RunWatcher& watcher = panel->world().Service<RunWatcher>();
            if (!watcher.Start(fetch.text, banner, problem)) {
                SetText(panel->status, problem);
                return;
            }
            panel->watching_ = true;
            SetText(panel->status, "Watching " + panel->watchedName_ +
                                       "'s run in its own window (Escape there stops it).");
        },
        weak_from_this());
}

void LeaderboardBoards::FetchFailed(const pw::ReplayFetch& fetch) {
    SetText(status, fetch.offline ? kWatchOffline : kWatchMissing);
}

void LeaderboardBoards::OnFrame() {
    if (!watching_) return;
    if (world().Service<RunWatcher>().Watching()) return;
    // The watch is over: the board as it stands now.
    watching_ = false;
    // Reading the board again also replaces the \"Watching\" status line.
    Refresh();
}
