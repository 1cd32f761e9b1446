#pragma once
// The interface's fonts and their glyph atlas.
//
// The faces are DejaVu Sans and DejaVu Sans Bold, looked for at first use in
// these folders, in order: $PELLWICK_FONT_DIR, "fonts/" next to the
// executable, and the system's /usr/share/fonts/truetype/dejavu. A missing
// regular face is reported once in the log and text then draws nothing; a
// missing bold face falls back to the regular one.

#include <memory>
#include <string>
#include <vector>

#include "platform/render/texture_store.hpp"
#include "platform/ui/font_atlas.hpp"
#include "platform/ui/font_face.hpp"

namespace pw {

class FontLibrary {
  public:
    static constexpr const char* kRegularFile = "DejaVuSans.ttf";
    static constexpr const char* kBoldFile = "DejaVuSans-Bold.ttf";
    static constexpr const char* kFolderVariable = "PELLWICK_FONT_DIR";
    static constexpr const char* kSystemFolder = "/usr/share/fonts/truetype/dejavu";
    // Glyphs are rasterised at whole pixel sizes within these bounds.
    static constexpr int kMinPixelSize = 1;
    static constexpr int kMaxPixelSize = 256;

    FontLibrary();
    explicit FontLibrary(FontAtlas atlas);

    static std::vector<std::string> DefaultSearchFolders();
    // Replaces the folders looked in and forgets the faces found so far.
    void SetSearchFolders(std::vector<std::string> folders);
    const std::vector<std::string>& searchFolders() const { return folders_; }

    // The face to draw with, or null when no font was found.
    const FontFace* Face(bool bold);
    // The atlas place of a glyph at a pixel size, rasterising it on first use;
    // null without a font or when it cannot fit.
    const FontAtlas::Glyph* Glyph(bool bold, int pixelSize, int glyph);

    FontAtlas& atlas() { return atlas_; }
    // The atlas's id in `store`, adding the picture on first use.
    TextureId TextureIn(TextureStore& store);
    // Sends the atlas's changes to `store` (once a frame, after drawing).
    void Upload(TextureStore& store);

  private:
    struct Slot {
        std::unique_ptr<FontFace> face;
        bool looked = false;
    };
    std::unique_ptr<FontFace> Find(const char* file) const;
    const FontFace* Resolve(Slot& slot, const char* file);

    std::vector<std::string> folders_;
    Slot regular_, bold_;
    bool reportedMissing_ = false;
    FontAtlas atlas_;
    const TextureStore* boundStore_ = nullptr;
    TextureId textureId_ = kWhiteTexture;
};

}  // namespace pw
