#pragma once
// `EffectRoot`: marks the top object of one copy of an effect template, so
// that a part of the effect that ends it (`Move`) removes that copy and
// nothing above it (the breakable or the scenery group it sits in).

#include "platform/core/component.hpp"

class EffectRoot : public pw::Component {};
