/*
 * Finds the font files, rasterises glyphs on demand into the shared atlas and keeps one texture
 * store's copy of that atlas current. Faces are looked up lazily through Resolve, and Glyph
 * consults the atlas before rasterising. Upload does nothing until TextureIn has added the picture
 * to the same store; after that it resends the whole picture, but only if it changed.
 */
#include "platform/ui/font_library.hpp"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/device/log.hpp"

namespace pw {

namespace {

std::string ExecutableFolder() {
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : exe.parent_path().string();
}

}  // namespace

FontLibrary::FontLibrary() : FontLibrary(FontAtlas()) {}

FontLibrary::FontLibrary(FontAtlas atlas)
    : folders_(DefaultSearchFolders()), atlas_(std::move(atlas)) {}

std::vector<std::string> FontLibrary::DefaultSearchFolders() {
    std::vector<std::string> folders;
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv(kFolderVariable); env && *env) folders.emplace_back(env);
    if (const std::string exe = ExecutableFolder(); !exe.empty()) {
        folders.push_back((std::filesystem::path(exe) / "fonts").string());
    }
    folders.emplace_back(kSystemFolder);
    return folders;
}

// Destroys the loaded faces, so pointers got from Face before this are dead. The next Face call
// searches again and may report a missing font again.
void FontLibrary::SetSearchFolders(std::vector<std::string> folders) {
    folders_ = std::move(folders);
    regular_ = {};
    bold_ = {};
    reportedMissing_ = false;
}

std::unique_ptr<FontFace> FontLibrary::Find(const char* file) const {
    for (const std::string& folder : folders_) {
        const std::string path = (std::filesystem::path(folder) / file).string();
        std::error_code error;
        if (!std::filesystem::is_regular_file(path, error)) continue;
        if (auto face = FontFace::Load(path)) return face;
        // A bad file does not end the search; a later folder may still hold a good one.
        Log::Error("ui: " + path + " is not a readable font; skipped");
    }
    return nullptr;
}

const FontFace* FontLibrary::Resolve(Slot& slot, const char* file) {
    if (!slot.looked) {
        // Set even when nothing is found, so a missing font does not mean a disk search on every
        // call.
        slot.looked = true;
        slot.face = Find(file);
    }
    return slot.face.get();
}

const FontFace* FontLibrary::Face(bool bold) {
    // Looked up for bold text as well, since it is the fallback.
    const FontFace* regular = Resolve(regular_, kRegularFile);
    if (!regular && !reportedMissing_) {
        reportedMissing_ = true;
        std::string where;
        for (const std::string& folder : folders_)
            where += (where.empty() ? "" : ", ") + folder;
        Log::Error(std::string("ui: font ") + kRegularFile + " not found in [" + where +
                   "]; text will not be drawn");
    }
    if (!bold) return regular;
    const FontFace* heavy = Resolve(bold_, kBoldFile);
    return heavy ? heavy : regular;
}

const FontAtlas::Glyph* FontLibrary::Glyph(bool bold, int pixelSize, int glyph) {
    const FontFace* face = Face(bold);
    if (!face) return nullptr;
    // Bold text falls back to the regular face; key by the face really used.
    const FontAtlas::Key key{face == regular_.face.get() ? 0 : 1, pixelSize, glyph};
    if (const FontAtlas::Glyph* known = atlas_.Find(key)) return known;
    return atlas_.Add(key, face->Rasterize(glyph, static_cast<float>(pixelSize)));
}

TextureId FontLibrary::TextureIn(TextureStore& store) {
    if (boundStore_ != &store) {
        boundStore_ = &store;
        textureId_ = store.Add(atlas_.image());
        // The store was just given the current picture, so the next Upload need not send it again.
        atlas_.ClearDirty();
    }
    return textureId_;
}

void FontLibrary::Upload(TextureStore& store) {
    if (boundStore_ != &store) return;  // not drawn with yet
    if (!atlas_.dirty()) return;
    store.Update(textureId_, atlas_.image());
    atlas_.ClearDirty();
}

}  // namespace pw
