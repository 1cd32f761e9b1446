/*
 * Counts each request, then hands it to one shared backend. SetBackend swaps a null pointer for a
 * NullVibration, so Vibrate can call through the pointer without a check.
 */
#include "platform/device/vibration.hpp"

namespace pw {
namespace {

std::shared_ptr<VibrationBackend>& Backend() {
    static std::shared_ptr<VibrationBackend> backend = std::make_shared<NullVibration>();
    return backend;
}

long& Requests() {
    static long count = 0;
    return count;
}

}  // namespace

void Vibration::Vibrate() {
    ++Requests();
    Backend()->Vibrate();
}

void Vibration::SetBackend(std::shared_ptr<VibrationBackend> backend) {
    Backend() = backend ? std::move(backend) : std::make_shared<NullVibration>();
}

long Vibration::requests() {
    return Requests();
}

}  // namespace pw
