#include "scenery/transformer.hpp"

#include <cmath>

#include "platform/core/scene_object.hpp"
#include "platform/core/transform.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/rect_transform.hpp"

namespace {

// π as the game's single-precision constant; the easing must land on exactly
// 1 when the elapsed time equals the duration.
constexpr float kPi = 3.1415927f;

}  // namespace

float Transformer::Eased(float elapsed, float duration) {
    return std::sin(elapsed / duration * kPi * 0.5f);
}

void Transformer::MoveTo(pw::Vector3 targetPos, float time, float delay) {
    p_lerpTime = time;
    p_delay = delay;
    fromPos = CurrentPosition();
    toPos = targetPos;
    p_delay_timer = 0.0f;
    p_currentLerpTime = 0.0f;
    needMove = true;
}

void Transformer::RotateAdd(pw::Vector3 rotAngle, float time, float delay) {
    if (needRotate) return;
    r_delay = delay;
    r_lerpTime = time;
    fromRot = transform().rotation();
    toRot = pw::Quaternion::Euler(transform().eulerAngles() + rotAngle);
    r_currentLerpTime = 0.0f;
    r_delay_timer = 0.0f;
    needRotate = true;
}

void Transformer::ScaleTo(pw::Vector3 targetScale, float time, bool pingPong, float delay) {
    // The pulse count, hold time and hold progress stay as a previous punch
    // left them: a leftover hold keeps this channel at the target that long.
    s_delay = delay;
    s_lerpTime = time;
    fromScale = transform().localScale();
    toScale = targetScale;
    s_delay_timer = 0.0f;
    reverse = false;
    s_Count = 0;
    s_currentLerpTime = 0.0f;
    needScale = true;
    this->pingPong = pingPong;
}

void Transformer::ScalePunch(pw::Vector3 targetScale, float time, int count, float freezeTime,
                             float delay) {
    // Bouncing stays as the last ScaleTo set it.
    s_delay = delay;
    s_lerpTime = time * 0.5f;
    f_time = freezeTime;
    fromScale = transform().localScale();
    toScale = targetScale;
    reverse = false;
    s_Count = count;
    s_currentCount = 0;
    f_currentTime = 0.0f;
    s_currentLerpTime = 0.0f;
    s_delay_timer = 0.0f;
    needScale = true;
}

void Transformer::OnPhysicsStep() {
    const float dt = world().time().deltaTime;
    // A channel waits out its delay first: the step in which the timer
    // reaches the delay still does nothing else.
    if (needMove) {
        if (p_delay_timer < p_delay) {
            p_delay_timer += dt;
        } else {
            StepMove(dt);
        }
    }
    if (needRotate) {
        if (r_delay_timer < r_delay) {
            r_delay_timer += dt;
        } else {
            StepRotation(dt);
        }
    }
    if (needScale) {
        if (s_delay_timer < s_delay) {
            s_delay_timer += dt;
        } else {
            StepScale(dt);
        }
    }
}

void Transformer::StepMove(float dt) {
    p_currentLerpTime += dt;
    if (p_currentLerpTime > p_lerpTime) p_currentLerpTime = p_lerpTime;
    const float e = Eased(p_currentLerpTime, p_lerpTime);
    ApplyPosition(pw::Vector3::Lerp(fromPos, toPos, e));
    if (e >= 1.0f) needMove = false;
}

void Transformer::StepRotation(float dt) {
    r_currentLerpTime += dt;
    if (r_currentLerpTime > r_lerpTime) r_currentLerpTime = r_lerpTime;
    const float e = Eased(r_currentLerpTime, r_lerpTime);
    transform().SetRotation(pw::Quaternion::Slerp(fromRot, toRot, e));
    if (e == 1.0f) needRotate = false;
}

void Transformer::StepScale(float dt) {
    // No lower clamp: a return leg may overshoot below zero, and the next
    // forward leg carries on from there.
    s_currentLerpTime += reverse ? -dt : dt;
    if (s_currentLerpTime > s_lerpTime) s_currentLerpTime = s_lerpTime;
    const float e = Eased(s_currentLerpTime, s_lerpTime);
    transform().SetLocalScale(pw::Vector3::Lerp(fromScale, toScale, e));
    if (e > 0.0f && e < 1.0f) return;

    if (e <= 0.0f) {  // back at the start scale: one pulse done
        s_currentCount += 1;
        f_currentTime = 0.0f;
    }
    if (f_time > 0.0f && e >= 1.0f && f_currentTime < f_time) {
        f_currentTime += dt;  // holding at the target
        return;
    }
    if (!pingPong && s_Count != -1 && s_currentCount >= s_Count) {
        needScale = false;  // rests where it is
        return;
    }
    reverse = !reverse;
}

pw::Vector3 Transformer::CurrentPosition() const {
    if (auto rect = gameObject().GetComponent<pw::RectTransform>()) {
        return {rect->anchoredPosition.x, rect->anchoredPosition.y, 0.0f};
    }
    return transform().position();
}

void Transformer::ApplyPosition(pw::Vector3 p) {
    // Looked up anew each step: the rectangle may come or go during a move.
    if (auto rect = gameObject().GetComponent<pw::RectTransform>()) {
        rect->anchoredPosition = {p.x, p.y};
    } else {
        transform().SetPosition(p);
    }
}
