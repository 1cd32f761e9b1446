#pragma once
// How the local stand-ins answer later without a thread (a world service:
// `world.Service<pw::DelayedAnswers>()`): answers wait here
// until their delay of unscaled time has passed, and are then handed to the
// world's callback queue (which delivers them at its fixed point of a later
// frame). No frame ever waits on an answer.

#include <functional>
#include <memory>
#include <vector>

namespace pw {

class World;
class SdkCallbacks;

class DelayedAnswers {
  public:
    explicit DelayedAnswers(World& world);

    // Posts `answer` for `target` once `delaySeconds` of unscaled time have passed.
    void After(double delaySeconds, std::weak_ptr<const void> target, std::function<void()> answer);
    std::size_t waiting() const { return waiting_.size(); }

  private:
    struct Waiting {
        double due;
        long order;
        std::weak_ptr<const void> target;
        std::function<void()> answer;
    };
    void Release();

    World& world_;
    SdkCallbacks& callbacks_;
    std::vector<Waiting> waiting_;
    long nextOrder_ = 0;
};

}  // namespace pw
