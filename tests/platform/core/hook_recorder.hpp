#pragma once
// A component that writes every hook it receives into a shared journal, as
// "name:hook", so tests can read the order the world calls them in.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/world.hpp"

namespace pwtest {

using Journal = std::vector<std::string>;

class HookRecorder : public pw::Component {
  public:
    // `only`: record just these hooks (all when empty).
    HookRecorder(std::shared_ptr<Journal> journal, std::string name,
                 std::vector<std::string> only = {})
        : only(std::move(only)), journal_(std::move(journal)), name_(std::move(name)) {
        Expose("Ping", [this] { Note("Ping"); });
    }
    std::vector<std::string> only;

  protected:
    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnStart() override { Note("start"); }
    void OnPhysicsStep() override { Note("physics"); }
    void OnFrame() override { Note("frame"); }
    void OnAfterFrame() override { Note("after"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }
    void OnQuit() override { Note("quit"); }

  private:
    void Note(const std::string& hook) {
        if (!only.empty() && std::find(only.begin(), only.end(), hook) == only.end()) return;
        journal_->push_back(name_ + ":" + hook);
    }
    std::shared_ptr<Journal> journal_;
    std::string name_;
};

}  // namespace pwtest
