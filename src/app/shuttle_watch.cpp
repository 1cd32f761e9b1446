#include "app/shuttle_watch.hpp"

#include <cmath>

namespace app {
namespace {

// Folds runs past the ends back this many times at most (a run far longer
// than the track is a prediction nobody should act on anyway).
constexpr int kMostFolds = 16;

}  // namespace

void ShuttleWatch::See(float x, double t) {
    if (last_ && t > lastTime_) {
        const float move = x - *last_;
        velocity_ = 0.0f;
        if (std::abs(move) > kStill) {
            velocity_ = move / static_cast<float>(t - lastTime_);
            // A reversal (after a stop too): the last place seen moving
            // the other way was a turning place.
            const float direction = move > 0.0f ? 1.0f : -1.0f;
            if (direction_ < 0.0f && direction > 0.0f) low_ = *last_;
            if (direction_ > 0.0f && direction < 0.0f) high_ = *last_;
            direction_ = direction;
        }
    }
    last_ = x;
    lastTime_ = t;
}

float ShuttleWatch::Ahead(float ahead) const {
    if (!last_) return 0.0f;
    float x = *last_ + velocity_ * ahead;
    if (!Learned() || *high_ <= *low_) return x;
    for (int i = 0; i < kMostFolds && (x < *low_ || x > *high_); ++i) {
        if (x > *high_) x = 2.0f * *high_ - x;
        if (x < *low_) x = 2.0f * *low_ - x;
    }
    return x;
}

}  // namespace app
