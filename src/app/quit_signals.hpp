#pragma once
// The signals that ask the game to quit: Ctrl+C (SIGINT), a polite kill
// (SIGTERM) and a closed terminal (SIGHUP). Each only raises a flag that the
// loop reads between frames, so the normal quit path runs (hooks, saving);
// a second signal while saving just raises the flag again.

namespace app {

void InstallQuitSignals();
bool QuitSignalReceived();

}  // namespace app
