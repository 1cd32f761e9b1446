/*
 * Keeps one process-wide flag that Quit raises, QuitRequested polls and ResetQuit lowers; raising
 * it stops nothing by itself.
 */
#include "platform/device/application.hpp"

namespace pw {
namespace {
bool quitRequested = false;
}

void Application::Quit() {
    quitRequested = true;
}
bool Application::QuitRequested() {
    return quitRequested;
}
void Application::ResetQuit() {
    quitRequested = false;
}

}  // namespace pw
