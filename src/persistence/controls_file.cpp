/*
 * Keeps the world's bindings and access settings in step with a file. Begin registers one instance
 * and calls Load; after that OnAfterFrame compares the live values with saved_ and savedRevision_
 * and calls Save when they differ. Save hands the encoded text to a background writer, whose
 * results Report logs later. If Load finds a file that must not be overwritten, it sets keepOut_,
 * and from then on Save changes only what is remembered in memory.
 */
#include "persistence/controls_file.hpp"

#include <cerrno>
#include <cstdio>
#include <system_error>
#include <vector>

#include "persistence/controls_format.hpp"
#include "platform/core/access_settings.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/device/log.hpp"
#include "platform/storage/data_folder.hpp"
#include "platform/storage/file_writer.hpp"
#include "platform/storage/files.hpp"

namespace {

// The file is a few kilobytes; anything far larger is not ours.
constexpr std::size_t kMaxControlsFileBytes = 256 * 1024;

// Gives "a, b" for two parts and an empty string for none.
std::string Joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& part : parts)
        out += (out.empty() ? "" : ", ") + part;
    return out;
}

}  // namespace

ControlsFile::ControlsFile() {
    Expose("Save", &ControlsFile::Save);
    Expose("Clear", &ControlsFile::Clear);
}

// The writer's own end waits for the saves still queued.
ControlsFile::~ControlsFile() = default;

std::string ControlsFile::FilePath() const {
    return pw::DataPath(world().dataFolder(), kFileName);
}

void ControlsFile::AddTo(pw::World& world) {
    // Begin runs here directly; when OnCreate calls it again later, begun_ makes that call do
    // nothing.
    world.CreateObject("ControlsFile")->AddComponent<ControlsFile>()->Begin();
}

void ControlsFile::OnCreate() {
    Begin();
}

void ControlsFile::Begin() {
    if (begun_) return;
    begun_ = true;
    if (data && data.get() != this) {
        // The run's bindings are read once; a later scene's copy goes.
        world().Destroy(gameObject());
        // data still names the first instance, so the frame and quit hooks of this copy return at
        // once until it is destroyed.
        return;
    }
    data = self<ControlsFile>();
    world().MarkSurvivesLoads(gameObject());
    // Leftovers are cleared before Load, at a point where this instance has not yet given its
    // writer any work.
    if (const int removed = pw::RemoveStaleTemporaries(FilePath(), world().dataFolder());
        removed > 0) {
        pw::Log::Info("removed " + std::to_string(removed) +
                      " temporary file(s) that an interrupted save left beside " + FilePath());
    }
    Load();
}

void ControlsFile::OnAfterFrame() {
    // A later copy never loaded anything, so its saved_ means nothing and must not trigger a save.
    if (data.get() != this) return;
    Report();
    const pw::AccessSettings& access = world().Service<pw::AccessSettings>();
    // Bindings are compared by value, settings by revision alone: a settings change that does not
    // move the revision is not noticed here. Save records both, so one change leads to one save.
    if (world().actions().bindings() != saved_ || access.revision != savedRevision_) Save();
}

void ControlsFile::OnQuit() {
    if (data.get() != this) return;
    // Picks up a change made since the last check before Flush waits for the writer; the other way
    // round, that change would still be queued.
    OnAfterFrame();
    Flush();
}

void ControlsFile::Report() {
    if (!writer_) return;
    for (const auto& report : writer_->TakeReports()) {
        if (report.written) {
            pw::Log::Info("the controls file " + report.path + " is saved again");
        } else {
            pw::Log::Error("cannot write the controls file " + report.path + ": " + report.error +
                           "; the controls stay in memory and the save is tried again");
        }
    }
}

// Renames the file, which frees its path for the next Save. On failure it sets keepOut_, so that
// Save cannot overwrite the only copy of the player's data. Load goes on with the defaults in both
// cases.
bool ControlsFile::SetAside(const std::string& reason) {
    const std::string path = FilePath();
    // A link is followed only to a file in the data folder; a link that
    // leads elsewhere is itself kept aside and what it names left alone.
    std::string error;
    std::string file = pw::ResolveLinks(path, &error);
    if (!file.empty() && !pw::IsWithinFolder(file, world().dataFolder())) file = path;
    const std::string aside = file.empty() ? std::string() : pw::FreeAsideName(file);
    // An empty name means either that the links could not be resolved, in which case error already
    // says why, or that no free name was found.
    if (aside.empty()) {
        if (error.empty()) error = "no free name for a copy";
    } else if (std::rename(file.c_str(), aside.c_str()) != 0) {
        error = std::system_category().message(errno);
    } else {
        pw::Log::Error("the controls file " + path + " is unreadable (" + reason +
                       "); kept it as " + aside + " and starting from the default controls");
        return true;
    }
    keepOut_ = "the unreadable file could not be kept aside";
    pw::Log::Error("the controls file " + path + " is unreadable (" + reason +
                   ") and cannot be kept aside (" + error +
                   "); playing on the default controls and leaving it untouched");
    return false;
}

void ControlsFile::Load() {
    pw::World& w = world();
    pw::AccessSettings& access = w.Service<pw::AccessSettings>();
    const int revision = access.revision;
    // Still holding its defaults, this record is what the failure branches below hand to use.
    ControlsRecord record;
    const std::string path = FilePath();
    const auto use = [&](ControlsRecord r) {
        // How a pull by keys turns into a drag is the game's, not the file's.
        r.bindings.drag = w.actions().bindings().drag;
        w.actions().SetBindings(r.bindings);
        // The revision moves on from the world's own count, so 4 becomes 5. As savedRevision_ gets
        // the same number, OnAfterFrame does not take the load for a change.
        r.access.revision = revision + 1;
        access = r.access;
        saved_ = r.bindings;
        savedRevision_ = access.revision;
    };
    // With no file, what the world holds stays (the defaults in a new run,
    // or what a headless run set before its first scene) and nothing is saved.
    const auto keep = [&] {
        saved_ = w.actions().bindings();
        savedRevision_ = access.revision;
    };
    if (path.empty()) {
        keep();
        return;
    }
    switch (pw::ProbePath(path)) {
        case pw::PathKind::Missing:
        case pw::PathKind::DanglingLink:
            keep();
            return;
        case pw::PathKind::Other:
            keepOut_ = "it is not a regular file";
            pw::Log::Error("the controls file " + path +
                           " is not a regular file; playing on the default controls and leaving "
                           "it untouched");
            use(record);
            return;
        case pw::PathKind::Regular:
            break;
    }
    std::string error;
    pw::ReadFailure failure = pw::ReadFailure::None;
    const auto bytes = pw::ReadFileBytes(path, &error, kMaxControlsFileBytes, &failure);
    // Only this kind of failure leaves the file in place. Any other one leaves decoded without a
    // record and goes to SetAside with the reader's error.
    if (!bytes && failure == pw::ReadFailure::CannotRead) {
        keepOut_ = "it could not be read";
        pw::Log::Error("cannot read the controls file " + path + " (" + error +
                       "); playing on the default controls and leaving the file untouched");
        use(record);
        return;
    }
    ControlsDecodeResult decoded;
    if (bytes) decoded = DecodeControls(std::string(bytes->begin(), bytes->end()));
    if (!decoded.record) {
        SetAside(bytes ? decoded.error : error);
        use(record);
        return;
    }
    use(*decoded.record);
    // This must follow use, which sets savedRevision_ to the current revision. The -1 makes the
    // next OnAfterFrame see a difference and call Save.
    if (!decoded.repairs.empty()) {
        pw::Log::Warning("the controls file " + path + " held " + Joined(decoded.repairs) +
                         "; the next save writes what is in use");
        // Written back at once, so the file says what the game plays with.
        savedRevision_ = -1;
    }
    pw::Log::Info("controls read from " + path);
}

void ControlsFile::Save() {
    pw::World& w = world();
    const pw::AccessSettings& access = w.Service<pw::AccessSettings>();
    // Recorded before the early returns, so a save that is refused is not tried again on every
    // frame.
    saved_ = w.actions().bindings();
    savedRevision_ = access.revision;
    const std::string path = FilePath();
    if (path.empty()) return;
    if (!keepOut_.empty()) {
        // The refusal is logged once, however many changes follow.
        if (!refusalLogged_) {
            pw::Log::Warning("not saving the controls to " + path + ": " + keepOut_ +
                             "; they stay in memory");
            refusalLogged_ = true;
        }
        return;
    }
    ControlsRecord record{saved_, access};
    const std::string text = EncodeControls(record);
    // Created on the first real save; a run that changes nothing never has a writer, which Report
    // and Flush allow for.
    if (!writer_) writer_ = std::make_unique<pw::BackgroundFileWriter>(w.dataFolder());
    writer_->Submit(path, std::vector<std::uint8_t>(text.begin(), text.end()));
    Report();
}

void ControlsFile::Clear() {
    pw::World& w = world();
    pw::InputBindings defaults = pw::DefaultBindings();
    defaults.drag = w.actions().bindings().drag;
    w.actions().SetBindings(defaults);
    pw::AccessSettings& access = w.Service<pw::AccessSettings>();
    // Assigning fresh settings also resets the revision, so it is carried over and raised: 7
    // becomes 8 and does not fall back to a number already used. The drag settings are kept too,
    // since they do not come from the file.
    const int revision = access.revision;
    access = pw::AccessSettings{};
    access.revision = revision + 1;
    Save();
}

bool ControlsFile::Flush() {
    // With no writer nothing is waiting, so only keepOut_ can make the answer false. It also does
    // so after a completed flush, because the changes held in memory are not in the file.
    if (!writer_) return keepOut_.empty();
    const bool done = writer_->Flush();
    Report();
    return done && keepOut_.empty();
}
