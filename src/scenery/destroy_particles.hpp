#pragma once
// `DestroyParticles`: a marker some scene objects carry; it does nothing.

#include "platform/core/component.hpp"

class DestroyParticles : public pw::Component {};
