/*
 * Runs a caller's builder in a temporary world, gathers the resulting object tree's triangles into
 * one layer per distinct colour, then creates a single object in the real world with one child
 * mesh per layer. Vertices are stored in the scratch world's coordinates, so the new meshes need
 * no transforms of their own.
 */
#include "scenes/kit/baked_scenery.hpp"

#include <cstdint>
#include <vector>

#include "platform/render/mesh.hpp"
#include "platform/render/mesh_builder.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "scenes/kit/props.hpp"

namespace scenes {
namespace {

struct Layer {
    pw::Color color;
    std::vector<pw::Mesh::Vertex> vertices;
    std::vector<std::uint32_t> indices;
};

// Exact colour equality picks the layer; new ones keep first-seen order. The returned reference
// lasts only until a later call adds a layer, since growing the vector may move them all.
Layer& LayerOf(std::vector<Layer>& layers, pw::Color color) {
    for (Layer& l : layers) {
        if (l.color == color) return l;
    }
    return layers.emplace_back(Layer{color, {}, {}});
}

// Every part's triangles, placed where its transform puts them.
void Collect(const pw::SceneObject& object, std::vector<Layer>& layers) {
    if (auto renderer = object.GetComponent<pw::MeshRenderer>()) {
        if (const auto& mesh = renderer->mesh()) {
            Layer& layer = LayerOf(layers, renderer->color());
            // A part's indices count from its own first vertex: after 24 stored vertices, its
            // index 2 must become 26.
            const auto base = static_cast<std::uint32_t>(layer.vertices.size());
            for (pw::Mesh::Vertex v : mesh->vertices()) {
                v.position = object.transform().TransformPoint(v.position);
                layer.vertices.push_back(v);
            }
            for (std::uint32_t i : mesh->indices())
                layer.indices.push_back(base + i);
        }
    }
    for (const pw::SceneObject* child : object.childObjects())
        Collect(*child, layers);
}

}  // namespace

pw::Ref<pw::SceneObject> BakeByColour(pw::World& world, std::string name,
                                      const PartsBuilder& build) {
    std::vector<Layer> layers;
    {
        pw::World scratch;
        auto root = scratch.CreateObject(name);
        build(scratch, root);
        Collect(*root, layers);
    }
    auto baked = world.CreateObject(std::move(name));
    int i = 0;
    for (Layer& layer : layers) {
        // Face normals again, from the placed corners (scales and turns
        // of the parts included).
        const pw::Mesh placed(std::move(layer.vertices), std::move(layer.indices));
        Prop(world, "Colour" + std::to_string(i++), baked, pw::MeshBuilder::Flatten(placed),
             layer.color);
    }
    return baked;
}

}  // namespace scenes
