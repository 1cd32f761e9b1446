#pragma once
// `ChunkSettle`: on each piece of a breakable object. A piece flies as the
// break threw it; the first time it lands (touches something that is not
// flying: the ground or other scenery, a body that is still or carried, a
// piece that has landed) it takes on the resting drag, so that it stops
// sliding and tumbling within a moment and can fall asleep. A touch by
// another flying piece or by a stone in flight leaves it as it is, and so
// does a touch in the first moment after it appears: a piece that starts on
// the stand it is thrown from is taking off, not landing.

#include "platform/core/component.hpp"

class ChunkSettle : public pw::Component {
  public:
    // From the landing on: the friction of the piece's collider (against
    // what it slides on), its drag and its angular drag (1/s). Negative
    // keeps what the piece has.
    float restingFriction = -1.0f;
    float restingDrag = -1.0f;
    float restingAngularDrag = -1.0f;

    // Seconds from the piece's appearance in which no touch is a landing.
    static constexpr double kTakeOffSeconds = 0.1;

    bool landed() const { return landed_; }
    // The scaled game time of the landing (0 before it).
    double landedAt() const { return landedAt_; }

  protected:
    void OnEnable() override;
    void OnCollisionBegin(const pw::Collision& collision) override;

  private:
    bool landed_ = false;
    double landedAt_ = 0.0;
    double appearedAt_ = 0.0;
};
