#pragma once
// Application services of the device: the quit request.

namespace pw {

class Application {
  public:
    // Ask the run to end after the current frame; the runner then calls
    // every component's quit hook (which saves) before it exits.
    static void Quit();
    static bool QuitRequested();
    // A new run (or test) starts with no quit pending.
    static void ResetQuit();
};

}  // namespace pw
