/*
 * Keeps hold of the stone from the throw itself, so a later miss is placed by that stone and not
 * by whatever `currentArrow` names by then.
 */
#include "scenes/kit/miss_dust.hpp"

#include "platform/core/transform.hpp"
#include "slingshot/arrow.hpp"
#include "slingshot/shooter.hpp"

namespace scenes {

void MissDust::OnEnable() {
    Listen(Arrow::OnThrow, [this] {
        const Shooter* s = shooter.get();
        stone_ = s ? s->currentArrow : pw::Ref<pw::SceneObject>{};
    });
    Listen(Arrow::OnFail, [this] {
        const pw::SceneObject* stone = stone_.get();
        pw::SceneObject* puff = dust.get();
        if (!stone || !puff) return;
        // Recorded before the puff is shown, since its `EffectSpot` takes its place from `last()`.
        last_ = stone->transform().position();
        // Shown afresh for every miss.
        puff->SetActive(false);
        puff->SetActive(true);
    });
}

}  // namespace scenes
