#pragma once
// The run-long record put back to its launch defaults, around tests that
// change it (it lives for the whole test process).

#include "game_state/game_manager.hpp"

namespace pwtest {

inline void ResetGameManager() {
    GameManager& gm = GameManager::Instance();
    gm.selected_level = 0;
    gm.next_level = false;
    gm.isLogin = false;
    gm.isRevive = false;
    gm.store = 0;
    gm.game_mode = 0;
    gm.watching = false;
}

}  // namespace pwtest
