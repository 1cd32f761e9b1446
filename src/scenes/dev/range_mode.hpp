#pragma once
// The test range's own mode: no rules and no score to reach. It starts play
// at once, loads a stone, logs every flight's outcome with where the stone
// was, and loads the next stone a second after each flight.

#include <string>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/ref.hpp"

class Shooter;
namespace pw {
class Text;
}

namespace scenes {

class RangeMode : public pw::Component {
  public:
    static constexpr float kNextStoneSeconds = 1.0f;
    static constexpr pw::Op kNextStone{"NextStone"};

    pw::Ref<Shooter> shooter;
    pw::Ref<pw::Text> status;
    pw::Vector3 spawnPosition{44.0f, 8.0f, 0.0f};

    int flights = 0;
    int hits = 0;
    int points = 0;

    RangeMode();

    void ShowPanelStart();
    void NextStone();

  protected:
    void OnEnable() override;

  private:
    void Outcome(const std::string& what);
    void ShowStatus();

};

}  // namespace scenes
