#pragma once
// Where a mesh's fog is worked out. Fog by depth interpolated per pixel is
// exact across any triangle; worked out per vertex and carried flat, each
// face takes one fog value, which no one sees on a mesh whose whole extent
// spans a small share of the fog's ramp (props, pieces, the slingshot) and
// saves every one of its pixels the fog's work.

namespace pw {

// The share of the fog's ramp a mesh may span and still be fogged per
// vertex: one sixteenth, at most a few shades of 255 between its faces.
inline constexpr float kVertexFogMaxSpan = 1.0f / 16.0f;

// True when a mesh of bounding radius `radius` (world units) is fogged per
// vertex under fog from `fogStart` to `fogEnd`; a ramp of no length (fog
// as a wall) keeps every mesh per pixel.
bool FogPerVertex(float radius, float fogStart, float fogEnd);

}  // namespace pw
