/*
 * Makes one pass over the world's objects, correcting each bad one on the spot and counting as it
 * goes. The tests use Arrow's own constants and its RingScore, so the check and the contact code
 * agree on what a valid object is.
 */
#include "slingshot/projectile_scene_check.hpp"

#include "platform/audio/audio_source.hpp"
#include "platform/device/log.hpp"
#include "scenery/destruction.hpp"
#include "slingshot/arrow.hpp"

int CheckProjectileScene(pw::World& world) {
    int problems = 0;
    bool missedSound = false;
    for (const auto& object : world.objects()) {
        if (object->pendingRemoval()) continue;
        if (object->layer() == Arrow::kScoringLayer && !Arrow::RingScore(object->name())) {
            pw::Log::Error("scene \"" + world.activeSceneName() + "\": the scoring ring '" +
                           object->name() +
                           "' is not named by a decimal score; it is taken off the scoring layer");
            // Off the scoring layer, the ring no longer enters the scoring branch of Arrow's
            // contact handler.
            object->SetLayer(0);
            ++problems;
        }
        if (object->CompareTag(Arrow::kTagPickup) && !object->GetComponent<destruction>()) {
            pw::Log::Error("scene \"" + world.activeSceneName() + "\": the \"Pickup\" object '" +
                           object->name() + "' has no breakable component; it is untagged");
            object->SetTag(pw::SceneObject::kUntagged);
            ++problems;
        }
        if (object->name() == Arrow::kMissedSound && object->GetComponent<pw::AudioSource>()) {
            missedSound = true;
        }
    }
    // Absence is known only after the whole pass, and it counts once: two misnamed rings and no
    // sound make 3 problems.
    if (!missedSound) {
        pw::Log::Error("scene \"" + world.activeSceneName() +
                       "\": no \"MissedSound\" object with an audio source; misses play no sound");
        ++problems;
    }
    return problems;
}
