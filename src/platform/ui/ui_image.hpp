#pragma once
// A picture or a plain colour filling an element's rectangle. (Named UiImage
// because pw::Image is the in-memory picture of the renderer.)
//
// Filled images show a part of themselves: `Horizontal` a bar growing from
// the left, `Radial360` a clock face swept clockwise from the top, drawn as a
// fan of triangles around the centre.

#include "platform/render/draw_list_2d.hpp"
#include "platform/render/texture_store.hpp"
#include "platform/ui/graphic.hpp"

namespace pw {

class UiImage : public Graphic {
  public:
    // Sliced: the picture's corners keep their size (`cornerSize`) and only
    // its edges and middle stretch, so one small rounded picture makes
    // panels of any size with the same round corners.
    enum class Type { Simple, Filled, Sliced };
    enum class FillMethod { Horizontal, Radial360 };

    // kWhiteTexture draws a plain colour.
    TextureId texture = kWhiteTexture;
    // The part of the picture shown, in texture coordinates (origin top-left).
    Rect2D uvRect{0, 0, 1, 1};
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    // The shown fraction of a filled image, 0..1.
    float fillAmount = 1.0f;
    // Keeps the picture's proportions, centred in the rectangle.
    bool preserveAspect = false;
    // Sliced: the share of the picture's width and height each corner takes
    // (0..0.5), and the corner's drawn size, reference units.
    float sliceBorder = 0.25f;
    float cornerSize = 16.0f;

    void Populate(UiDrawContext& context, const ElementFrame& frame) override;

    // The triangles of a radial fill of `rect` (local units), three vertices
    // each, clockwise from the top: one triangle per eighth of a turn begun.
    static std::vector<Vertex2D> RadialFan(const Rect2D& rect, float fill, const Rect2D& uv,
                                           const Color& color);

  private:
    void PopulateSliced(UiDrawContext& context, const ElementFrame& frame, const Rect2D& r,
                        const Color& c) const;
    Rect2D DrawnRect(UiDrawContext& context, const Rect2D& rect) const;
};

}  // namespace pw
