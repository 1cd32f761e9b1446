#pragma once
// Private to the physics layer: remembers which collider pairs touched in the
// previous step and picks out the ones that begin touching in this one.

#include <cstdint>
#include <vector>

#include "platform/physics/contact_candidate.hpp"

namespace pw {

class ContactTracker {
  public:
    // Takes every pair found touching in this step (any order; a pair may
    // appear several times, once per contact point or sweep hit) and returns
    // the pairs that did not touch in the previous step, once each (with
    // their earliest touch), sorted by key.
    std::vector<ContactCandidate> Update(std::vector<ContactCandidate> touching);
    std::size_t touchingCount() const { return previous_.size(); }

  private:
    std::vector<std::uint64_t> previous_;  // sorted
};

}  // namespace pw
