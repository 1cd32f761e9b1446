#include "persistence/io.hpp"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <set>
#include <system_error>
#include <vector>

#include "persistence/data_file_format.hpp"
#include "persistence/preference_keys.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/device/log.hpp"
#include "platform/storage/data_folder.hpp"
#include "platform/storage/file_writer.hpp"
#include "platform/storage/files.hpp"
#include "platform/storage/preference_store.hpp"

namespace {

// The save file is 166 bytes; anything far larger is not ours.
constexpr std::size_t kMaxSaveFileBytes = 64 * 1024;

std::string Number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

// Values no build of the game writes are repaired, so a damaged or
// hand-edited file cannot break aiming or audio: a volume out of 0..1 is
// clamped into it, anything else goes back to its default. `bs_time` is kept
// exactly as stored: nothing reads it. Returns one note per field repaired.
std::vector<std::string> Repair(IODataFile& r) {
    const IODataFile defaults;
    std::vector<std::string> notes;
    const auto reset = [&](const char* field, auto& value, auto to) {
        notes.push_back(std::string(field) + " " + Number(static_cast<float>(value)) +
                        " reset to " + Number(static_cast<float>(to)));
        value = to;
    };
    if (!std::isfinite(r.sensivity) || r.sensivity <= 0.0f) {
        reset("sensivity", r.sensivity, defaults.sensivity);
    }
    struct Volume {
        float* value;
        float fallback;
        const char* name;
    };
    for (const Volume v : {Volume{&r.music_volume, defaults.music_volume, "music_volume"},
                           Volume{&r.sound_volume, defaults.sound_volume, "sound_volume"}}) {
        if (!std::isfinite(*v.value)) {
            reset(v.name, *v.value, v.fallback);
        } else if (*v.value < 0.0f || *v.value > 1.0f) {
            const float to = *v.value < 0.0f ? 0.0f : 1.0f;
            notes.push_back(std::string(v.name) + " " + Number(*v.value) + " clamped to " +
                            Number(to));
            *v.value = to;
        }
    }
    if (r.bs_arcade < 0) reset("bs_arcade", r.bs_arcade, 0);
    if (!std::isfinite(r.bs_distance) || r.bs_distance < 0.0f) {
        reset("bs_distance", r.bs_distance, 0.0f);
    }
    return notes;
}

std::string Joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& part : parts)
        out += (out.empty() ? "" : ", ") + part;
    return out;
}

}  // namespace

IO::IO() {
    Expose("Save", &IO::Save);
    Expose("Load", &IO::Load);
    Expose("Clear", &IO::Clear);
}

// The writer's own end waits for the saves still queued.
IO::~IO() = default;

std::string IO::FilePath() const {
    return pw::DataPath(world().dataFolder(), kFileName);
}

void IO::OnCreate() {
    if (const int removed = pw::RemoveStaleTemporaries(FilePath(), world().dataFolder());
        removed > 0) {
        pw::Log::Info("removed " + std::to_string(removed) +
                      " temporary file(s) that an interrupted save left beside " + FilePath());
    }
    Load();
    if (!data) {
        data = self<IO>();
        world().MarkSurvivesLoads(gameObject());
    } else if (data.get() != this) {
        world().Destroy(gameObject());
    }
}

void IO::OnFrame() {
    Report();
    // The preference store's writer reports through its owner's calls; a
    // scene that reads no preference still hears of it within a frame.
    if (data.get() == this) world().prefs().Poll();
}

void IO::OnQuit() {
    if (data.get() != this) return;
    Save();
    Flush();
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

void IO::Report() {
    if (!writer_) return;
    for (const auto& report : writer_->TakeReports()) {
        if (report.written) {
            pw::Log::Info("the settings file " + report.path + " is saved again");
        } else {
            pw::Log::Error("cannot write the settings file " + report.path + ": " + report.error +
                           "; the values stay in memory and the save is tried again");
        }
    }
}

bool IO::Write(const DataFile& record) {
    const std::string path = FilePath();
    if (path.empty()) return false;  // no data folder: the values live in memory
    if (!keepOut_.empty()) {
        if (!refusalLogged_) {
            pw::Log::Warning("not saving the settings to " + path + ": " + keepOut_ +
                             "; the values stay in memory");
            refusalLogged_ = true;
        }
        return false;
    }
    // A link is followed only to a file in the data folder; one leading
    // elsewhere is replaced by the file itself.
    if (!writer_) writer_ = std::make_unique<pw::BackgroundFileWriter>(world().dataFolder());
    writer_->Submit(path, EncodeDataFile(record));
    Report();
    return true;
}

bool IO::Flush() {
    if (!writer_) return keepOut_.empty();
    const bool done = writer_->Flush();
    Report();
    return done && keepOut_.empty();
}

std::string IO::LinkedOutside() const {
    const std::string path = FilePath();
    std::string ignored;
    const std::string file = pw::ResolveLinks(path, &ignored);
    const std::string& folder = world().dataFolder();
    if (folder.empty() || file.empty() || file == path || pw::IsWithinFolder(file, folder))
        return {};
    return file;
}

bool IO::KeepAside(const std::string& path, const std::string& reason) {
    // Through a link to a file in the data folder, that file is kept aside
    // and the link stays. A link to a file elsewhere is itself kept aside:
    // the game renames nothing outside its folder.
    std::string error;
    const std::string outside = LinkedOutside();
    const std::string file = outside.empty() ? pw::ResolveLinks(path, &error) : path;
    const std::string aside = file.empty() ? std::string() : pw::FreeAsideName(file);
    if (aside.empty()) {
        if (error.empty()) error = "no free name for a copy";
    } else if (std::rename(file.c_str(), aside.c_str()) != 0) {
        error = std::system_category().message(errno);
    } else {
        pw::Log::Error("the settings file " + path + " is unreadable (" + reason +
                       "); kept it as " + aside +
                       (outside.empty() ? "" : " (the link to " + outside + ", left as it is)") +
                       " and starting from the defaults");
        return true;
    }
    keepOut_ = "the unreadable file could not be kept aside";
    pw::Log::Error("the settings file " + path + " is unreadable (" + reason +
                   ") and cannot be kept aside (" + error +
                   "); playing on the defaults and leaving it untouched");
    return false;
}

void IO::Load() {
    const std::string path = FilePath();
    const DataFile defaults;
    if (path.empty()) {
        // No data folder: the defaults, kept in memory.
        Assign(defaults);
        return;
    }
    switch (pw::ProbePath(path)) {
        case pw::PathKind::DanglingLink: {
            // Reported once per run. A link within the data folder is kept
            // and the new file is written where it points; one leading
            // elsewhere is replaced by the new file.
            static std::set<std::string> reported;
            if (reported.insert(path).second) {
                const std::string outside = LinkedOutside();
                pw::Log::Warning(
                    "the settings file " + path + " is a symbolic link to a missing file" +
                    (outside.empty()
                         ? "; treating it as missing and keeping the link"
                         : " outside the data folder (" + outside +
                               "); treating it as missing and writing a file in its place"));
            }
            Clear();
            return;
        }
        case pw::PathKind::Missing:
            Clear();
            return;
        case pw::PathKind::Other:
            keepOut_ = "it is not a regular file";
            pw::Log::Error("the settings file " + path +
                           " is not a regular file; playing on the defaults and leaving it "
                           "untouched");
            Assign(defaults);
            return;
        case pw::PathKind::Regular:
            break;
    }

    std::string error;
    pw::ReadFailure failure = pw::ReadFailure::None;
    const auto bytes = pw::ReadFileBytes(path, &error, kMaxSaveFileBytes, &failure);
    if (!bytes && failure == pw::ReadFailure::CannotRead) {
        // The file may hold the player's results: never replace what could
        // not be read.
        keepOut_ = "it could not be read";
        pw::Log::Error("cannot read the settings file " + path + " (" + error +
                       "); playing on the defaults and leaving the file untouched");
        Assign(defaults);
        return;
    }
    DataFileDecodeResult decoded;
    if (bytes) decoded = DecodeDataFile(*bytes);
    if (!decoded.record) {
        const std::string reason = bytes ? decoded.error : error;
        if (clearing_) {
            // The file just written reads back otherwise: keep the defaults
            // in memory instead of going round again.
            pw::Log::Error("the settings file " + path + " does not read back as written (" +
                           reason + "); keeping the defaults in memory");
            Assign(defaults);
            return;
        }
        if (KeepAside(path, reason)) {
            Clear();
        } else {
            Assign(defaults);
        }
        return;
    }
    DataFile record = *decoded.record;
    if (const std::string outside = LinkedOutside(); !outside.empty() && !clearing_) {
        pw::Log::Warning("the settings file " + path + " is a symbolic link to " + outside +
                         ", outside the data folder: read from there; the next save writes a "
                         "file in place of the link and leaves " +
                         outside + " as it is");
    }
    const std::vector<std::string> repairs = Repair(record);
    // An Arcade win stores its best score with its coins; a run that ended
    // before this file was saved again left it behind.
    const int won = world().prefs().GetInt(PrefKeys::bs_arcade);
    const bool behind = !clearing_ && won > record.bs_arcade;
    if (behind) record.bs_arcade = won;
    Assign(record);
    if (!repairs.empty()) {
        pw::Log::Error("the settings file " + path + " holds values out of range: " +
                       Joined(repairs) + "; wrote the repaired values back");
    }
    if (behind) {
        pw::Log::Info("the settings file " + path + " takes the best score " + std::to_string(won) +
                      " of the last Arcade win from the preferences");
    }
    if (!repairs.empty() || behind) Write(record);
}

void IO::Clear() {
    const DataFile defaults;
    // Load what was written only if it was written, and only once: a folder
    // that refuses the file (or hands back other bytes) would otherwise send
    // Load and Clear round in circles.
    if (!clearing_ && Write(defaults) && Flush()) {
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
