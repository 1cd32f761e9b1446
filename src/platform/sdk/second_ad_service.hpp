#pragma once
// The second advertising service, in its local stand-in: initialisation
// with the game's identifier, the "ready" test and the showing of its
// default placement with a result. No advert network is reached from here.
// A showing lasts `showSeconds` of unscaled time (or `skipSeconds` when
// scripted as skipped); its result reaches the game through the world's
// callback queue while the given target lives. The stand-in is ready only
// when told to (tests, settings); a showing that is not ready fails at once.
// Every request is written to the log. While an advert shows, the seconds
// it has left are readable here, and the player may close it early
// (`Close`): the result is then Skipped.
// A world service: `world.Service<pw::SecondAdService>()`.

#include <functional>
#include <memory>
#include <string>

namespace pw {

class World;
class DelayedAnswers;

class SecondAdService {
  public:
    enum class Outcome { Finished, Skipped, Failed };

    explicit SecondAdService(World& world);

    void Initialize(const std::string& gameId, bool testMode);
    // Whether an advert is ready for the default placement.
    bool IsReady() const { return ready_ && !showing_; }
    // Shows the default placement; `done` hears the outcome while `target`
    // lives. Not ready: Failed.
    void Show(std::function<void(Outcome)> done = {}, std::weak_ptr<const void> target = {});
    // An advert of this service is on screen.
    bool showing() const { return showing_; }
    // Unscaled seconds until the showing ends (0 when none shows).
    double secondsLeft() const;
    // The player closes the advert before its end: the result is Skipped,
    // through the callback queue. Nothing shows: nothing happens.
    void Close();

    // How many showings were asked for (for tests and the log).
    int showCount() const { return shows_; }
    void SetReady(bool ready) { ready_ = ready; }
    void SetNextOutcome(Outcome outcome) { next_ = outcome; }
    double showSeconds = 5.0;
    double skipSeconds = 1.0;

  private:
    // Hands the showing's result to its listener (once).
    void Finish(Outcome outcome);

    World& world_;
    DelayedAnswers& answers_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    // The open showing: its listener, and a token its scheduled end is tied
    // to (closing early drops that end).
    std::function<void(Outcome)> done_;
    std::weak_ptr<const void> target_;
    std::shared_ptr<int> showingToken_;
    double endsAt_ = 0.0;
    bool ready_ = false;
    bool showing_ = false;
    Outcome next_ = Outcome::Finished;
    int shows_ = 0;
};

}  // namespace pw
