#include "platform/ui/panel_stack.hpp"

#include <algorithm>

#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"

namespace pw {

void StackedPanel::OnEnable() {
    world().Service<PanelStack>().Push(self<StackedPanel>());
}

void StackedPanel::OnDisable() {
    world().Service<PanelStack>().Remove(*this);
}

void PanelStack::Push(const Ref<StackedPanel>& panel) {
    if (StackedPanel* p = panel.get()) Remove(*p);
    open_.push_back(panel);
}

void PanelStack::Remove(const StackedPanel& panel) {
    std::erase_if(open_,
                  [&](const Ref<StackedPanel>& p) { return p.empty() || p.get() == &panel; });
}

StackedPanel* PanelStack::Top() {
    // Panels gone with their scene are dropped on the way.
    while (!open_.empty()) {
        StackedPanel* top = open_.back().get();
        if (top && top->isActiveAndEnabled()) return top;
        open_.pop_back();
    }
    return nullptr;
}

bool PanelStack::CloseTop() {
    StackedPanel* top = Top();
    if (!top) return false;
    // A copy: the action hides the panel, which may remove it meanwhile.
    const std::function<void()> back = top->back;
    if (back) back();
    return true;
}

}  // namespace pw
