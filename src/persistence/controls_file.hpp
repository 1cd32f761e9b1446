#pragma once
// `ControlsFile`: the player's key and pad bindings and eyes-and-hands
// settings, kept in "controls.json" in the data folder. The first instance
// of a run reads the file into the world's action layer and its
// `pw::AccessSettings` service, and from then on saves whenever a binding
// changes or the settings' revision moves (checked at the end of every
// frame); the file
// is written from a writer thread, atomically, so no frame waits for the
// disk. Later instances (every scene carries one) remove themselves.
//
// A missing file means the defaults. A file that is damaged or of another
// version is kept aside as "controls.json.corrupt-N" with a log line, and
// the run starts from the defaults; nothing else in the folder is touched.
// A file that cannot be read at all, or is not a regular file, is left as
// it is and the run keeps its changes in memory.

#include <memory>
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/input/input_bindings.hpp"

namespace pw {
class BackgroundFileWriter;
}

class ControlsFile : public pw::Component {
  public:
    static constexpr const char* kFileName = "controls.json";

    // The registered instance; empty until the first one is created.
    static inline pw::Ref<ControlsFile> data;

    ControlsFile();
    ~ControlsFile() override;

    // Adds the component to `world` and, when it is the run's first, reads
    // the file at once: a scene being built sees the player's controls,
    // though creation hooks wait for the build to close.
    static void AddTo(pw::World& world);

    // Reads the file into the bindings and the settings (the defaults when
    // there is none, or it is set aside).
    void Load();
    // Writes the bindings and the settings as they are now.
    void Save();
    // The defaults in both, saved (the player's data cleared).
    void Clear();
    // Waits until every save so far is on the disk; true when it is.
    bool Flush();

    // Empty when the world has no data folder: nothing is read or written.
    std::string FilePath() const;

  protected:
    void OnCreate() override;
    // After the frame's presses and panels: a change made this frame is
    // handed to the writer before the frame ends.
    void OnAfterFrame() override;
    void OnQuit() override;

  private:
    // Registers and reads the file, or removes a later copy; once.
    void Begin();
    void Report();
    bool SetAside(const std::string& reason);

    std::unique_ptr<pw::BackgroundFileWriter> writer_;
    // What the file holds (or is about to): a change from it is saved.
    pw::InputBindings saved_;
    int savedRevision_ = 0;
    // Why saves must not touch the file; empty when they may.
    std::string keepOut_;
    bool refusalLogged_ = false;
    bool begun_ = false;
};
