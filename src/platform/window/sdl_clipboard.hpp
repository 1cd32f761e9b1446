#pragma once
// The desktop clipboard through SDL (needs the window's video subsystem).

#include <memory>

#include "platform/device/clipboard.hpp"

namespace pw {

std::shared_ptr<Clipboard> CreateSdlClipboard();

}  // namespace pw
