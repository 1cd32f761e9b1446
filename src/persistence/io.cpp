#include "persistence/io.hpp"

#include <cmath>

#include "persistence/data_file_format.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/device/log.hpp"
#include "platform/storage/data_folder.hpp"
#include "platform/storage/files.hpp"

namespace {

// The save file is 166 bytes; anything far larger is not ours.
constexpr std::size_t kMaxSaveFileBytes = 64 * 1024;

// Values no build of the game writes are put back to their defaults, with a
// log line, so a damaged or hand-edited file cannot break aiming or audio.
// `bs_time` is kept exactly as stored: nothing reads it.
std::string Sanitize(IODataFile& r) {
    const IODataFile defaults;
    std::string fixed;
    auto note = [&](const char* field) {
        fixed += fixed.empty() ? field : std::string(", ") + field;
    };
    if (!std::isfinite(r.sensivity) || r.sensivity <= 0.0f) {
        r.sensivity = defaults.sensivity;
        note("sensivity");
    }
    struct Volume {
        float* value;
        float fallback;
        const char* name;
    };
    for (const Volume v : {Volume{&r.music_volume, defaults.music_volume, "music_volume"},
                           Volume{&r.sound_volume, defaults.sound_volume, "sound_volume"}}) {
        if (!std::isfinite(*v.value)) {
            *v.value = v.fallback;
            note(v.name);
        } else if (*v.value < 0.0f || *v.value > 1.0f) {
            *v.value = *v.value < 0.0f ? 0.0f : 1.0f;
            note(v.name);
        }
    }
    if (r.bs_arcade < 0) {
        r.bs_arcade = 0;
        note("bs_arcade");
    }
    if (!std::isfinite(r.bs_distance) || r.bs_distance < 0.0f) {
        r.bs_distance = 0.0f;
        note("bs_distance");
    }
    return fixed;
}

}  // namespace

IO::IO() {
    Expose("Save", &IO::Save);
    Expose("Load", &IO::Load);
    Expose("Clear", &IO::Clear);
}

std::string IO::FilePath() const {
    return pw::DataPath(world().dataFolder(), kFileName);
}

void IO::OnCreate() {
    Load();
    if (!data) {
        data = self<IO>();
        world().MarkSurvivesLoads(gameObject());
    } else if (data.get() != this) {
        world().Destroy(gameObject());
    }
}

void IO::OnQuit() {
    if (data.get() == this) Save();
}

IO::DataFile IO::Snapshot() const {
    return DataFile{sensivity, music_volume, sound_volume, bs_arcade, bs_time, bs_distance};
}

void IO::Assign(const DataFile& r) {
    sensivity = r.sensivity;
    music_volume = r.music_volume;
    sound_volume = r.sound_volume;
    bs_arcade = r.bs_arcade;
    bs_time = r.bs_time;
    bs_distance = r.bs_distance;
}

bool IO::Write(const DataFile& record) {
    const std::string path = FilePath();
    const auto bytes = EncodeDataFile(record);
    std::string error;
    if (!pw::WriteFileAtomic(path, bytes, &error)) {
        pw::Log::Error("cannot write the settings file " + path + ": " + error +
                       "; the values stay in memory");
        return false;
    }
    return true;
}

void IO::Load() {
    const std::string path = FilePath();
    if (!pw::FileExists(path)) {
        Clear();
        return;
    }
    std::string error;
    auto bytes = pw::ReadFileBytes(path, &error, kMaxSaveFileBytes);
    DataFileDecodeResult decoded;
    if (bytes) {
        decoded = DecodeDataFile(*bytes);
        error = decoded.error;
    }
    if (!decoded.record) {
        pw::Log::Error("the settings file " + path + " is unreadable (" + error +
                       "); starting from the defaults");
        Clear();
        return;
    }
    DataFile record = *decoded.record;
    if (const std::string fixed = Sanitize(record); !fixed.empty()) {
        pw::Log::Error("the settings file " + path + " holds values out of range (" + fixed +
                       "); those are back to their defaults");
    }
    Assign(record);
}

void IO::Clear() {
    const DataFile defaults;
    // Load what was written only if it was written, and only once: a folder
    // that refuses the file (or hands back other bytes) would otherwise send
    // Load and Clear round in circles.
    if (!clearing_ && Write(defaults)) {
        clearing_ = true;
        Load();
        clearing_ = false;
    } else {
        Assign(defaults);
    }
}

void IO::Save() {
    Write(Snapshot());
}
