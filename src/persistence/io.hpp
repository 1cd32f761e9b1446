#pragma once
// `IO`: the six settings and best results the game keeps in memory for the
// whole run, loaded from the save file "gameData.dat" in the data folder when
// the component is created and written back on request and at quit.
//
// Exactly one instance is registered in `IO::data` and survives scene loads;
// a second `IO` (another scene carrying its own) reads the file, then removes
// its object and leaves the registered instance untouched.
//
// Saves are handed to a writer thread, so a save costs a frame no disk
// flush; quitting waits for them. The player's file is never lost to a bad
// read: a damaged file is kept aside as "gameData.dat.corrupt-N" before a
// fresh one is written, and a file that cannot be read at all is left
// untouched (the run plays on the defaults and does not save). Nothing
// outside the data folder is renamed or replaced: a save file that is a link
// to a file elsewhere is read, and then replaced (or, when damaged, kept
// aside) as a link; the file it names is left as it is.

#include <memory>
#include <string>

#include "persistence/data_file.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace pw {
class BackgroundFileWriter;
}

class IO : public pw::Component {
  public:
    using DataFile = IODataFile;

    static constexpr const char* kFileName = "gameData.dat";

    // The registered instance; empty until the first IO is created.
    static inline pw::Ref<IO> data;

    float sensivity = 2.5f;     // drag multiplier of the launch force
    float music_volume = 0.3f;  // 0..1
    float sound_volume = 1.0f;  // 0..1
    int bs_arcade = 0;          // best score of a single Arcade or Time Attack match
    int bs_time = 0;            // kept as stored
    float bs_distance = 0.0f;   // best Distance mode distance, metres

    IO();

    ~IO() override;

    // Reads the file into the six fields. A missing file is replaced by a
    // default one; a damaged one is kept aside and replaced likewise; values
    // out of range are repaired, named in one line and written back.
    void Load();
    // Writes the six fields. The new file replaces the old one only once it
    // is complete on disk; a failed write is logged and the values stay in
    // memory. Refused (one warning) while the file on disk could not be read.
    void Save();
    // Writes a default file and loads it.
    void Clear();
    // Waits until every save so far is on the disk; true when it is.
    bool Flush();

    // The save file's path in the data folder; empty when the world has no
    // data folder, and then nothing is read or written.
    std::string FilePath() const;

  protected:
    void OnCreate() override;
    void OnFrame() override;
    void OnQuit() override;

  private:
    DataFile Snapshot() const;
    void Assign(const DataFile& record);
    bool Write(const DataFile& record);
    // Logs what the writer thread reports.
    void Report();
    // Moves the damaged file aside; false (with a log line) when it cannot.
    bool KeepAside(const std::string& path, const std::string& reason);
    // The file the save file's link leads to when that file lies outside
    // the data folder; "" for a plain file or a link within the folder.
    std::string LinkedOutside() const;

    std::unique_ptr<pw::BackgroundFileWriter> writer_;
    bool clearing_ = false;  // a Clear is reloading the file it wrote
    std::string keepOut_;    // why saves must not touch the file; empty when they may
    bool refusalLogged_ = false;
};
