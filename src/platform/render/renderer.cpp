/*
 * Saves the picture a backend returns from ReadPixels as a PNG, checking for an empty picture
 * before touching the file so that each failure gets its own log line.
 */
#include "platform/render/renderer.hpp"

#include "platform/device/log.hpp"

namespace pw {

bool Renderer::SaveScreenshot(const std::string& path) {
    const Image picture = ReadPixels();
    if (picture.empty()) {
        Log::Error("screenshot " + path + ": this renderer draws nothing");
        return false;
    }
    if (!picture.SavePng(path)) {
        Log::Error("screenshot " + path + ": cannot write the file");
        return false;
    }
    Log::Info("screenshot saved to " + path);
    return true;
}

}  // namespace pw
