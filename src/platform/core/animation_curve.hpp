#pragma once
// A value drawn over time as keys, the way a designer sketches a curve in
// the scene editor: straight lines between neighbouring keys, the first
// key's value before it and the last key's after it, and 0 everywhere for a
// curve with no keys.

#include <vector>

namespace pw {

class AnimationCurve {
  public:
    struct Key {
        float time = 0.0f;
        float value = 0.0f;
    };

    AnimationCurve() = default;
    // Keys in any order; they are kept sorted by time.
    explicit AnimationCurve(std::vector<Key> keys);
    // One key: the same value at all times.
    static AnimationCurve Constant(float value);

    // Adds a key, keeping the keys in time order (after equal times).
    void AddKey(float time, float value);
    const std::vector<Key>& keys() const { return keys_; }

    float Evaluate(float time) const;

  private:
    std::vector<Key> keys_;
};

}  // namespace pw
