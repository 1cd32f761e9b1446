#pragma once
// A local stand-in for the second advertising service: its "ready" test and
// the showing of its default placement. No advert network is reached from
// here; the stand-in reports ready only when told to (tests, a debug build)
// and a showing completes at once with the outcome it was given.
// A world service: `world.Service<pw::SecondAdService>()`.

#include <functional>
#include <string>

namespace pw {

class SecondAdService {
  public:
    enum class Outcome { Finished, Skipped, Failed };

    // Whether an advert is ready for the default placement.
    bool IsReady() const { return ready_; }
    // Shows the default placement; `done` hears the outcome. Not ready: Failed.
    void Show(std::function<void(Outcome)> done = {});

    // How many showings were asked for (for tests and the log).
    int showCount() const { return shows_; }
    void SetReady(bool ready) { ready_ = ready; }
    void SetNextOutcome(Outcome outcome) { next_ = outcome; }

  private:
    bool ready_ = false;
    Outcome next_ = Outcome::Finished;
    int shows_ = 0;
};

}  // namespace pw
