/*
 * Waits out the splash on a call scheduled by name, then loads the next scene.
 */
#include "frontend/splash_script.hpp"

#include "platform/core/world.hpp"

SplashScript::SplashScript() {
    Expose(kNextScene, &SplashScript::NextScene);
}

void SplashScript::OnStart() {
    Invoke(kNextScene, kSplashSeconds);
}

void SplashScript::NextScene() {
    world().LoadScene(kNextSceneIndex);
}
