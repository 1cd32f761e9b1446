// Labels: glyphs in the shared atlas, one quad per visible character, one
// draw command per label, alignment, wrapping, and life without a font.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "platform/core/scene_object.hpp"
#include "platform/render/texture_store.hpp"
#include "platform/ui/text.hpp"
#include "support/log_capture.hpp"
#include "support/temp_dir.hpp"
#include "ui_test_world.hpp"

namespace {

using pw::TextAnchor;

// Starts inside out, with the minimums huge and the maximums hugely negative, so the first point
// replaces all four values. With no points it stays that way.
struct Box {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
};

struct TextTest : ::testing::Test {
    // Declared before the label because members are initialised in this order, and the label is
    // made inside this world.
    pwtest::UiTestWorld ui;
    // 600 x 200 units centred: x 660..1260, y 440..640 pixels.
    pw::Ref<pw::Text> label =
        ui.Element("label", {600, 200})->gameObject().AddComponent<pw::Text>();

    pw::TextureId Atlas() {
        return ui.ui().fonts().TextureIn(ui.world.Service<pw::TextureStore>());
    }
    // The commands drawing from the glyph atlas.
    std::vector<pw::DrawList2D::Command> GlyphCommands() {
        // Commands are told apart by texture alone, so one command may hold the glyphs of several
        // labels.
        std::vector<pw::DrawList2D::Command> found;
        for (const auto& c : ui.drawList().commands()) {
            if (c.texture == Atlas()) found.push_back(c);
        }
        return found;
    }
    // Takes in every vertex of the frame, not just the label's, so it measures the label only
    // while nothing else is drawn.
    Box Bounds() {
        Box b;
        for (const auto& v : ui.drawList().vertices()) {
            b.x0 = std::min(b.x0, v.x), b.x1 = std::max(b.x1, v.x);
            b.y0 = std::min(b.y0, v.y), b.y1 = std::max(b.y1, v.y);
        }
        return b;
    }
};

TEST_F(TextTest, ALabelIsOneQuadPerVisibleGlyphInOneCommand) {
    // A background drawn first, so the label's run starts a command of its own.
    auto background = ui.world.CreateObject("bg", label->gameObject().self());
    background->AddComponent<pw::RectTransform>();
    label->text = "Hi there, Zoë!";  // 12 visible glyphs, 2 spaces
    label->fontSize = 40;
    ui.Frame();
    const auto glyphs = GlyphCommands();
    ASSERT_EQ(glyphs.size(), 1u);
    // Each glyph is a quad of two triangles: 6 indices and 4 vertices, so 72 and 48 here. The "ë"
    // is two bytes in UTF-8 but one glyph, and spaces add nothing.
    EXPECT_EQ(glyphs[0].indexCount, 12u * 6u);
    EXPECT_EQ(ui.drawList().vertices().size(), 12u * 4u);

    // A second label right after it joins the same run.
    auto more = ui.Element("more", {600, 100}, {0, -200})->gameObject().AddComponent<pw::Text>();
    more->text = "abc";
    ui.Frame();
    ASSERT_EQ(GlyphCommands().size(), 1u);
    // Three more glyphs make 15 quads and 90 indices, still in one command because both labels
    // draw from the same texture.
    EXPECT_EQ(GlyphCommands()[0].indexCount, 15u * 6u);
}

TEST_F(TextTest, TheAtlasHoldsTheDrawnGlyphsAndReachesTheTextureStore) {
    label->text = "Hello";
    label->fontSize = 32;
    ui.Frame();
    pw::FontLibrary& fonts = ui.ui().fonts();
    // The "l" occurs twice in the text but is stored once.
    EXPECT_EQ(fonts.atlas().glyphCount(), 4u);  // H, e, l, o
    const pw::FontFace* face = fonts.Face(false);
    ASSERT_NE(face, nullptr);
    // The key holds the pixel size and the face's glyph index, not the character, so the face has
    // to be asked first.
    const auto* h = fonts.atlas().Find({0, 32, face->GlyphIndex(U'H')});
    ASSERT_NE(h, nullptr);
    const pw::Image* uploaded = ui.world.Service<pw::TextureStore>().Get(Atlas());
    ASSERT_NE(uploaded, nullptr);
    int covered = 0;
    for (int y = h->y; y < h->y + h->height; ++y)
        for (int x = h->x; x < h->x + h->width; ++x)
            covered += uploaded->pixel(x, y)[3] > 128;
    // Reads the uploaded copy rather than the atlas's own picture: more than a fifth of the pixels
    // in the cell of "H" must be over half opaque.
    EXPECT_GT(covered, h->width * h->height / 5);
}

TEST_F(TextTest, GrowingTheAtlasMidFrameLeavesNoStaleQuads) {
    // Many sizes of a solid glyph overflow the first picture during one pass.
    for (int size = 60; size <= 250; size += 5) {
        // The sizes run from 60 to 250 in steps of 5, so there are (250 - 60) / 5 + 1 = 39 labels.
        // Each size needs a bitmap of its own.
        auto t = ui.Element("l" + std::to_string(size), {300, 300})
                     ->gameObject()
                     .AddComponent<pw::Text>();
        t->text = "I";
        t->fontSize = static_cast<float>(size);
    }
    ui.Frame();
    // Without growth the checks below would show nothing about stale quads.
    EXPECT_GT(ui.ui().fonts().atlas().width(), pw::FontAtlas::kDefaultInitialSize);
    const pw::Image* uploaded = ui.world.Service<pw::TextureStore>().Get(Atlas());
    const auto& v = ui.drawList().vertices();
    ASSERT_EQ(v.size(), 39u * 4u);
    // Texture coordinates are fractions of the picture, so growth changes their meaning: 0.5 is
    // pixel 16 in a picture 32 wide but pixel 32 in one 64 wide. A quad still holding fractions
    // from before the growth would sample the wrong place.
    for (std::size_t i = 0; i < v.size(); i += 4) {
        // The middle of each quad's picture is the glyph's solid stem.
        const float u = (v[i].u + v[i + 2].u) * 0.5f, w = (v[i].v + v[i + 2].v) * 0.5f;
        const int x = static_cast<int>(u * uploaded->width),
                  y = static_cast<int>(w * uploaded->height);
        EXPECT_GT(uploaded->pixel(x, y)[3], 200) << "quad " << i / 4;
    }
}

struct AlignCase {
    TextAnchor anchor;
    float xShare, yShare;  // how much of the free space lies left of / below the text
};

void PrintTo(const AlignCase& c, std::ostream* os) {
    // Indexed by the enum's value, so the names must stay in the order of TextAnchor.
    static const char* const kAnchors[] = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                           "MiddleLeft", "MiddleCenter", "MiddleRight",
                                           "LowerLeft",  "LowerCenter",  "LowerRight"};
    *os << kAnchors[static_cast<int>(c.anchor)];
}

class Alignment : public TextTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(Alignment, MovesTheQuadsWithinTheRectangle) {
    label->text = "Slingshot";
    label->fontSize = 50;
    label->alignment = TextAnchor::UpperLeft;
    ui.Frame();
    // With UpperLeft all the free space lies right of and below the text, so the other anchors can
    // be measured as shifts from here.
    const Box reference = Bounds();
    label->alignment = GetParam().anchor;
    ui.Frame();
    const Box moved = Bounds();
    const float freeX = 600 - label->preferredWidth();
    const float freeY = 200 - label->preferredHeight();
    // For a text 240 wide the free width is 360, so a centred label moves right by 180 and a
    // right-aligned one by 360. The quads are snapped to whole pixels in both frames, so the
    // difference can be off by about one.
    EXPECT_NEAR(moved.x0 - reference.x0, freeX * GetParam().xShare, 1.01f);
    // Here y grows upwards and the reference touches the top, so the share below the text is
    // turned round: 1 means no move, 0.5 half the free height down, and 0 all of it.
    EXPECT_NEAR(reference.y1 - moved.y1, freeY * (1 - GetParam().yShare), 1.01f);
}

INSTANTIATE_TEST_SUITE_P(Anchors, Alignment,
                         ::testing::Values(AlignCase{TextAnchor::UpperCenter, 0.5f, 1},
                                           AlignCase{TextAnchor::UpperRight, 1, 1},
                                           AlignCase{TextAnchor::MiddleLeft, 0, 0.5f},
                                           AlignCase{TextAnchor::MiddleCenter, 0.5f, 0.5f},
                                           AlignCase{TextAnchor::LowerRight, 1, 0},
                                           AlignCase{TextAnchor::LowerLeft, 0, 0}));

TEST_F(TextTest, WrapsWordsWithinTheWidthAndBreaksOnNewLines) {
    label->fontSize = 40;
    label->text = "one two three four five six seven eight";
    ui.Frame();
    Box b = Bounds();
    EXPECT_GE(b.x0, 660 - 1);
    EXPECT_LE(b.x1, 1260 + 1);
    // The height of the whole wrapped block, which the same words on a single line must stay
    // below.
    const float oneLine = b.y1 - b.y0;

    label->wrap = false;
    ui.Frame();
    EXPECT_GT(Bounds().x1, 1260);
    EXPECT_LT(Bounds().y1 - Bounds().y0, oneLine);

    label->text = "up\ndown";
    ui.Frame();
    b = Bounds();
    // Wrapping is still off from above, so the break comes from the newline alone. A height over
    // 60 pixels is more than one line of 40-pixel text would cover.
    EXPECT_GT(b.y1 - b.y0, 40 * 1.5f);
}

// The ink is where the glyph quads are drawn (before whole-pixel
// snapping), and a word breaks only when it alone is wider than the label.
TEST_F(TextTest, InkCoversTheDrawnGlyphsAndAWordWiderThanTheLabelIsReported) {
    struct Case {
        const char* text;
        float fontSize;
        // The answer expected from BreaksAWord. Wrapping between words does not count, and a short
        // word in front of the long one makes no difference.
        bool brokenWord;
    };
    const Case cases[] = {
        {"one two three four five six seven eight", 40, false},  // wraps between words
        {"short", 40, false},
        {"UNBREAKABLEWORDSAREWIDE", 60, true},
        {"a UNBREAKABLEWORDSAREWIDE", 60, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        label->text = c.text;
        label->fontSize = c.fontSize;
        ui.Frame();
        const Box drawn = Bounds();
        const auto ink = label->InkBounds();
        ASSERT_TRUE(ink);
        // Local units are pixels here (scale 1, pivot at the centre, 960 x 540).
        EXPECT_NEAR(ink->x + 960, drawn.x0, 1.0f);
        EXPECT_NEAR(ink->x + ink->width + 960, drawn.x1, 1.0f);
        EXPECT_NEAR(ink->y + 540, drawn.y0, 1.0f);
        EXPECT_NEAR(ink->y + ink->height + 540, drawn.y1, 1.0f);
        EXPECT_EQ(label->BreaksAWord(), c.brokenWord);
    }
    label->text = "UNBREAKABLEWORDSAREWIDE";
    label->wrap = false;
    // No frame runs after these last changes, so both answers have to come from the label's
    // present fields and not from the last drawing.
    EXPECT_FALSE(label->BreaksAWord()) << "a label that does not wrap breaks nothing";
    label->text = " ";
    EXPECT_FALSE(label->InkBounds()) << "a space draws no glyph";
}

TEST_F(TextTest, AScaledLabelKeepsItsRasterSize) {
    label->text = "Pop";
    label->fontSize = 30;
    ui.Frame();
    const std::size_t glyphs = ui.ui().fonts().atlas().glyphCount();
    const Box full = Bounds();
    label->transform().SetLocalScale({0.5f, 0.5f, 1});
    ui.Frame();
    // The same count means that the glyphs made for size 30 are used again and only the quads
    // shrink. Rasterising anew at half size would have added entries.
    EXPECT_EQ(ui.ui().fonts().atlas().glyphCount(), glyphs);
    EXPECT_NEAR(Bounds().x1 - Bounds().x0, (full.x1 - full.x0) * 0.5f, 1.5f);
}

TEST(TextWithoutFont, LogsOnceAndDrawsNothing) {
    // Declared first and so destroyed last, which keeps the capture in place for the whole life of
    // the world.
    pwtest::LogCapture log;
    pwtest::TempDir empty;
    pwtest::UiTestWorld ui;
    // Has to come before any label asks for a face, or the usual folders would be searched.
    ui.ui().fonts().SetSearchFolders({empty.path().string()});
    for (bool bold : {false, true}) {
        auto t = ui.Element(bold ? "b" : "r", {300, 100})->gameObject().AddComponent<pw::Text>();
        t->text = "Score 100";
        t->bold = bold;
        EXPECT_EQ(t->preferredWidth(), 0.0f);
    }
    ui.Frame();
    ui.Frame();
    EXPECT_TRUE(ui.drawList().vertices().empty());
    // Two weights, a width query for each and two frames all need a font, yet just one error is
    // logged. It names the file and the folder searched.
    EXPECT_EQ(log.errors(), 1);
    EXPECT_TRUE(log.contains("DejaVuSans.ttf"));
    EXPECT_TRUE(log.contains(empty.path().string()));
}

TEST(FontFolders, TheVariableComesFirstThenTheExecutablesFolderThenTheSystem) {
    ::setenv(pw::FontLibrary::kFolderVariable, "/tmp/my-fonts", 1);
    // The variable is read during this call, so it can be unset straight afterwards and does not
    // leak into other tests.
    const auto folders = pw::FontLibrary::DefaultSearchFolders();
    ::unsetenv(pw::FontLibrary::kFolderVariable);
    ASSERT_EQ(folders.size(), 3u);
    EXPECT_EQ(folders[0], "/tmp/my-fonts");
    // Only the ending is compared, because the executable's folder differs from one build to the
    // next.
    EXPECT_TRUE(folders[1].ends_with("/fonts"));
    EXPECT_EQ(folders[2], pw::FontLibrary::kSystemFolder);
}

TEST(FontFolders, AFontInTheFirstFolderIsUsed) {
    pwtest::TempDir dir;
    pwtest::LogCapture log;
    pw::FontLibrary fonts;
    // Not a font: skipped with a line, then the system's is found.
    {
        std::FILE* f = std::fopen(dir.file(pw::FontLibrary::kRegularFile).c_str(), "wb");
        std::fputs("not a font", f);
        // Closing flushes the text to disk before the library tries to open the file.
        std::fclose(f);
    }
    fonts.SetSearchFolders({dir.path().string(), pw::FontLibrary::kSystemFolder});
    const pw::FontFace* face = fonts.Face(false);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->path(), std::string(pw::FontLibrary::kSystemFolder) + "/DejaVuSans.ttf");
    // One error for the bad file. It is counted before the bold face is asked for, so that later
    // lookup cannot affect the number.
    EXPECT_EQ(log.errors(), 1);
    EXPECT_NE(fonts.Face(true), face);  // the bold face is a face of its own
}

// ---- The atlas on its own ----------------------------------------------------------

pw::FontFace::Bitmap Square(int side) {
    pw::FontFace::Bitmap b;
    b.width = b.height = side;
    // One byte per pixel, all fully covered. The cast makes the product a size_t rather than an
    // int.
    b.coverage.assign(static_cast<std::size_t>(side) * side, 255);
    return b;
}

// Layouts are kept between frames: a label changed after it was drawn must
// look exactly like a label made with the new values from the start.
TEST(TextLayoutCache, AChangedLabelIsDrawnAsAFreshOneWouldBe) {
    struct Change {
        const char* name;
        void (*apply)(pw::Text&, pw::RectTransform&);
    };
    // Each entry alters one input of the layout, so a failure names the input that the kept layout
    // missed.
    const Change changes[] = {
        {"text", [](pw::Text& t, pw::RectTransform&) { t.text = "Other words here"; }},
        {"size", [](pw::Text& t, pw::RectTransform&) { t.fontSize = 50; }},
        {"bold", [](pw::Text& t, pw::RectTransform&) { t.bold = true; }},
        {"alignment",
         [](pw::Text& t, pw::RectTransform&) { t.alignment = TextAnchor::LowerRight; }},
        {"wrap", [](pw::Text& t, pw::RectTransform&) { t.wrap = false; }},
        {"width", [](pw::Text&, pw::RectTransform& r) { r.sizeDelta.x = 120; }},
        {"line spacing", [](pw::Text& t, pw::RectTransform&) { t.lineSpacing = 2.0f; }},
    };
    auto make = [](pwtest::UiTestWorld& ui) {
        auto rect = ui.Element("label", {300, 200});
        auto text = rect->gameObject().AddComponent<pw::Text>();
        text->text = "Kerning AVATAR Wo, and words enough to wrap";
        text->fontSize = 30;
        return std::make_pair(text, rect);
    };
    // Only positions are compared. The changed world has also drawn the old text, so its glyphs
    // may lie elsewhere in the atlas and have other texture coordinates.
    auto drawn = [](pwtest::UiTestWorld& ui) {
        std::vector<float> xy;
        for (const auto& v : ui.drawList().vertices())
            xy.insert(xy.end(), {v.x, v.y});
        return xy;
    };
    for (const Change& c : changes) {
        pwtest::UiTestWorld changed;
        auto [text, rect] = make(changed);
        // This frame creates the layout that could be kept. Without it the change would come
        // before the first drawing and the two worlds would not differ.
        changed.Frame();
        const auto before = drawn(changed);
        c.apply(*text, *rect);
        changed.Frame();

        pwtest::UiTestWorld fresh;
        auto [freshText, freshRect] = make(fresh);
        c.apply(*freshText, *freshRect);
        fresh.Frame();
        // Guards the comparison below, which a change without visible effect would pass even with
        // a stale layout.
        EXPECT_NE(drawn(changed), before) << c.name << " changed nothing";
        EXPECT_EQ(drawn(changed), drawn(fresh)) << c.name;
    }
}

TEST(FontAtlas, GrowsKeepingGlyphsThenEmptiesAtItsLargestSize) {
    // Starts at 32 x 32 and may grow to 64 x 64.
    pw::FontAtlas atlas(32, 64);
    const auto* first = atlas.Add({0, 10, 1}, Square(14));
    ASSERT_NE(first, nullptr);
    // Kept as plain numbers, so the comparison after the growth does not read through the old
    // pointer.
    const int fx = first->x, fy = first->y;
    // 16-pixel cells (14 and the padding): four fill 32 x 32, the fifth doubles it.
    for (int g = 2; g <= 4; ++g)
        ASSERT_NE(atlas.Add({0, 10, g}, Square(14)), nullptr);
    EXPECT_EQ(atlas.width(), 32);
    ASSERT_NE(atlas.Add({0, 10, 5}, Square(14)), nullptr);
    EXPECT_EQ(atlas.width(), 64);
    // Growing does not count as a new generation: old glyphs keep their pixel positions, and their
    // pixels are carried over.
    EXPECT_EQ(atlas.generation(), 0u);
    EXPECT_EQ(atlas.Find({0, 10, 1})->x, fx);
    EXPECT_EQ(atlas.image().pixel(fx, fy)[3], 255);

    // Sixteen cells fill 64 x 64; the seventeenth empties it.
    for (int g = 6; g <= 16; ++g)
        ASSERT_NE(atlas.Add({0, 10, g}, Square(14)), nullptr);
    EXPECT_EQ(atlas.generation(), 0u);
    ASSERT_NE(atlas.Add({0, 10, 17}, Square(14)), nullptr);
    // The generation rises when the atlas is emptied, which makes glyph positions remembered from
    // before invalid. Only the glyph that forced it is left.
    EXPECT_EQ(atlas.generation(), 1u);
    EXPECT_EQ(atlas.glyphCount(), 1u);
    EXPECT_EQ(atlas.Find({0, 10, 1}), nullptr);
    EXPECT_NE(atlas.Find({0, 10, 17}), nullptr);
    // 70 pixels cannot fit a picture of 64, however empty, so the answer is null.
    EXPECT_EQ(atlas.Add({0, 10, 99}, Square(70)), nullptr);  // larger than the largest picture
}

}  // namespace
