#pragma once
// "gallery": a developer scene to look at the Arcade's scenery content.
// It shows a backdrop at the origin and the scenery groups at their own
// poses, chosen by environment variables:
//   PW_GALLERY_GROUP  a group index 0..17 (default), or "all": every group,
//                     each moved 9 m further to -z than the one before
//   PW_GALLERY_ENV    1 (default) or 2: which backdrop; 0: none
//   PW_GALLERY_VIEW   "sling" (behind the sling, the default for one
//                     group), "side" (the side view, orthographic) or
//                     "overview" (from high above, the default for all)
//   PW_GALLERY_SKY    "stormy" for the rainy levels' sky

#include "platform/core/world.hpp"

namespace scenes {

inline constexpr const char* kGallery = "gallery";

void BuildGallery(pw::World& world);

}  // namespace scenes
