#pragma once
// A component that writes down every contact begin its object receives, with
// what the physics world said about the contact, into a journal shared by
// the objects of a test.

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/world.hpp"
#include "platform/physics/physics_world.hpp"

namespace pwtest {

struct ContactEvent {
    std::string receiver;
    std::string other;
    bool trigger = false;
    long frame = 0;
    float relativeSpeed = 0.0f;  // collisions only
    pw::ContactInfo info;        // as PhysicsWorld::currentContact reported it

    bool operator==(const ContactEvent& o) const {
        return receiver == o.receiver && other == o.other && trigger == o.trigger &&
               frame == o.frame && relativeSpeed == o.relativeSpeed;
    }
};
using ContactJournal = std::vector<ContactEvent>;

inline std::ostream& operator<<(std::ostream& out, const ContactEvent& e) {
    return out << e.frame << ' ' << e.receiver << (e.trigger ? " trigger " : " collision ")
               << e.other << ' ' << e.relativeSpeed;
}

// Writes each contact begin into the journal, then runs `onContact`.
class ContactRecorder : public pw::Component {
  public:
    explicit ContactRecorder(std::shared_ptr<ContactJournal> journal)
        : journal_(std::move(journal)) {}
    std::function<void(pw::SceneObject& other)> onContact;

  protected:
    void OnTriggerBegin(pw::SceneObject& other) override { Note(other, true, 0.0f); }
    void OnCollisionBegin(const pw::Collision& c) override {
        Note(*c.other, false, c.relativeSpeed);
    }

  private:
    void Note(pw::SceneObject& other, bool trigger, float speed) {
        ContactEvent e{gameObject().name(),       other.name(), trigger,
                       world().time().frameCount, speed,        {}};
        if (const auto* info = world().Service<pw::PhysicsWorld>().currentContact()) e.info = *info;
        journal_->push_back(e);
        if (onContact) onContact(other);
    }
    std::shared_ptr<ContactJournal> journal_;
};

}  // namespace pwtest
