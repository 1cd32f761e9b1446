/*
 * Ties a coroutine frame's life to its Routine, which destroys the frame when it dies or takes
 * over another; an exception inside a routine is logged and goes no further.
 */
#include "platform/core/routine.hpp"

#include <exception>
#include <string>

#include "platform/device/log.hpp"

namespace pw {

void Routine::promise_type::unhandled_exception() noexcept {
    // A routine that throws ends there; the game goes on.
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("routine ended by an exception: ") + e.what());
    } catch (...) {
        Log::Error("routine ended by an unknown exception");
    }
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        // Emptied so that the source's destructor doesn't destroy the same frame again.
        other.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

}  // namespace pw
