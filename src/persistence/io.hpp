#pragma once
// `IO`: the six settings and best results the game keeps in memory for the
// whole run, loaded from the save file "gameData.dat" in the data folder when
// the component is created and written back on request and at quit.
//
// Exactly one instance is registered in `IO::data` and survives scene loads;
// a second `IO` (another scene carrying its own) reads the file, then removes
// its object and leaves the registered instance untouched.

#include <string>

#include "persistence/data_file.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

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

    // Reads the file into the six fields; a missing file is replaced by a
    // default one, an unreadable one is logged and replaced likewise.
    void Load();
    // Writes the six fields. The new file replaces the old one only once it
    // is complete on disk; a failed write is logged and the values stay in memory.
    void Save();
    // Writes a default file and loads it.
    void Clear();

    // The save file's path in the data folder.
    std::string FilePath() const;

  protected:
    void OnCreate() override;
    void OnQuit() override;

  private:
    DataFile Snapshot() const;
    void Assign(const DataFile& record);
    bool Write(const DataFile& record);

    bool clearing_ = false;  // a Clear is reloading the file it wrote
};
