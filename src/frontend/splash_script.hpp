#pragma once
// `SplashScript`: the splash scene shows for four seconds, then loads the
// scene at position 1 of the scene list (the menu).

#include "platform/core/component.hpp"

class SplashScript : public pw::Component {
  public:
    static constexpr float kSplashSeconds = 4.0f;
    static constexpr int kNextSceneIndex = 1;
    static constexpr pw::Op kNextScene{"NextScene"};

    SplashScript();

    void NextScene();

  protected:
    void OnStart() override;
};
