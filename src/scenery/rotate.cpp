/*
 * Reads rotation afresh each frame, so CartScript can change the spin mid-run.
 */
#include "scenery/rotate.hpp"

#include "platform/core/transform.hpp"

void Rotate::OnFrame() {
    transform().Rotate(rotation);
}
