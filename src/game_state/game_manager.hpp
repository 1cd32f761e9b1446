#pragma once
// The run-long record that carries the player's choices and a few one-shot
// requests from one scene to the next. A plain object, not a scene component:
// scene loads do not touch it. Never saved; every launch starts with these
// defaults.

class GameManager {
  public:
    // The single instance, made with the defaults on the first access of the run.
    static GameManager& Instance() {
        static GameManager instance;
        return instance;
    }

    // Arcade level chosen in the level list, 1 to 20; 0 until the first choice.
    int selected_level = 0;
    // Request to open the level list when the menu starts (consumed there).
    bool next_level = false;
    // The automatic sign-in of the game services has been started this run.
    bool isLogin = false;
    // The rewarded video being shown was asked for as a revive, not for coins.
    bool isRevive = false;
    // 1: the menu was entered from a game scene to open the store; else 0.
    int store = 0;
    // Mode of the game scene started last: 1 Arcade, 2 Time Attack,
    // 3 Distance; 0 until the first game scene of the run.
    int game_mode = 0;
    // Someone else's run is being watched: nothing it does is the player's
    // (no coins paid, no level unlocked, no best kept, no run submitted).
    bool watching = false;

    GameManager(const GameManager&) = delete;
    GameManager& operator=(const GameManager&) = delete;

  private:
    GameManager() = default;
};
