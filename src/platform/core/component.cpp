/*
 * Gives a component its named operations and passes scheduling, routines and enabling on to the
 * World reached through its owner. Operations live in a list searched by name, and Invoke checks
 * that list before it schedules. The owner must be set before anything that needs the world or
 * transform is called; Expose touches only the component's own list, so constructors can use it.
 */
#include "platform/core/component.hpp"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/device/log.hpp"

namespace pw {

Transform& Component::transform() const {
    return owner_->transform();
}
World& Component::world() const {
    return owner_->world();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // Stored before Refresh, so the world sees the new value when it looks at this component.
    enabled_ = enabled;
    world().Refresh(*this);
}

void Component::Expose(std::string name, std::function<void()> operation) {
    // Exposing a name again replaces its function, which keeps names unique and lets a derived
    // constructor override an operation of its base.
    for (auto& [existing, op] : operations_) {
        if (existing == name) {
            op = std::move(operation);
            return;
        }
    }
    operations_.emplace_back(std::move(name), std::move(operation));
}

bool Component::HasOperation(std::string_view name) const {
    for (const auto& [existing, op] : operations_) {
        if (existing == name) return true;
    }
    return false;
}

bool Component::CallOperation(std::string_view name) {
    for (const auto& [existing, op] : operations_) {
        if (existing == name) {
            // Copy: the operation may re-expose itself while it runs.
            auto run = op;
            run();
            // Leave at once: the operation may have exposed new names and reallocated the list,
            // making this loop's iterators invalid.
            return true;
        }
    }
    return false;
}

void Component::Invoke(std::string_view name, float delay) {
    if (!HasOperation(name)) {
        Log::Error(typeName() + " has no operation '" + std::string(name) + "' to schedule");
        return;
    }
    world().Schedule(*this, name, delay);
}

void Component::CancelInvoke(std::string_view name) {
    world().CancelScheduled(*this, name);
}
void Component::CancelInvoke() {
    world().CancelScheduled(*this, {});
}
bool Component::IsInvoking(std::string_view name) const {
    return world().IsScheduled(*this, name);
}

void Component::StartRoutine(Routine routine) {
    // Tests live_ rather than enabled_, so an enabled component on an inactive object is refused
    // too.
    if (!live_) {
        Log::Error(typeName() + " on '" + owner_->name() +
                   "' cannot start a routine while it is disabled or inactive");
        return;
    }
    world().StartRoutine(*this, std::move(routine));
}

void Component::StopAllRoutines() {
    world().StopRoutines(*this);
}

std::string Component::typeName() const {
    // typeid on a polymorphic object gives the concrete class, not Component. The demangled text
    // is allocated with malloc, hence std::free; if demangling fails, the mangled name is
    // returned.
    const char* mangled = typeid(*this).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(mangled);
}

void Component::StopListening() {
    // The list is emptied before any callback runs, so each subscription is ended once even if a
    // callback leads back here.
    auto listeners = std::move(listeners_);
    listeners_.clear();
    for (auto& stop : listeners)
        stop();
}

}  // namespace pw
