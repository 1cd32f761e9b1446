/*
 * Builds a JSON picture of a world's objects and saves it as a file. One walk over the world turns
 * the objects that are not pending removal into entries through Describe, whose helpers add their
 * optional keys only when there is something to report. The main camera is looked up once and
 * handed to each entry. The document is complete in memory as a string before the file write
 * starts.
 */
#include "platform/ui/scene_dump.hpp"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <span>
#include <vector>

#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/viewport_rect.hpp"
#include "platform/storage/files.hpp"
#include "platform/ui/element_bounds.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"

namespace pw {
namespace {

// Keys in the order written, numbers in single precision (what the engine
// holds), so positions print as 12.5 rather than 12.5000000000000001.
using Json = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool,
                                  std::int64_t, std::uint64_t, float>;

constexpr int kIndent = 2;

std::string PathOf(const SceneObject& object) {
    std::vector<const std::string*> names;
    // The walk goes from the object up to its root, so the names are joined in reverse: Title,
    // Box, Canvas becomes "Canvas/Box/Title".
    for (const SceneObject* o = &object; o != nullptr; o = o->parentObject())
        names.push_back(&o->name());
    std::string path;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        // Testing the path built so far means an unnamed root adds no leading slash.
        if (!path.empty()) path += '/';
        path += **it;
    }
    return path;
}

Vector3 PositionOf(const SceneObject& object) {
    if (const auto rect = object.GetComponent<RectTransform>()) return rect->worldPosition();
    return object.transform().position();
}

Json BoxJson(const ScreenBox& box) {
    return Json::array({box.left, box.top, box.right, box.bottom});
}

// Where an interface element shows: its rectangle and, for a label, its ink.
void AddScreenLayout(Json& entry, const SceneObject& object) {
    if (const auto rect = ElementScreenBox(object)) entry["rect"] = BoxJson(*rect);
    if (const auto ink = TextInkScreenBox(object)) entry["ink"] = BoxJson(*ink);
}

// A mesh's place in the active camera's view, when it has one.
void AddScreen(Json& entry, const SceneObject& object, const Camera* camera) {
    const auto renderer = object.GetComponent<MeshRenderer>();
    if (!camera || !renderer) return;
    if (const auto r = ViewportRectOf(*camera, *renderer))
        entry["screen"] = Json::array({r->left, r->top, r->right, r->bottom});
}

Json Describe(const SceneObject& object, const Camera* camera) {
    const Vector3 p = PositionOf(object);
    Json entry;
    entry["path"] = PathOf(object);
    entry["name"] = object.name();
    entry["active"] = object.activeInHierarchy();
    entry["position"] = Json::array({p.x, p.y, p.z});
    // The test is on the component, not its string, so an empty label still gets a "text" key
    // holding "".
    if (const auto text = object.GetComponent<Text>()) entry["text"] = text->text;
    AddScreenLayout(entry, object);
    AddScreen(entry, object, camera);
    return entry;
}

}  // namespace

std::string SceneDumpJson(const World& world) {
    Json objects = Json::array();
    const Camera* camera = Camera::main(world).get();
    for (const auto& object : world.objects()) {
        // Objects pending removal can still be in the world's list, so they are filtered here.
        if (!object->pendingRemoval()) objects.push_back(Describe(*object, camera));
    }
    Json document;
    document["scene"] = world.activeSceneName();
    document["frame"] = static_cast<std::int64_t>(world.time().frameCount);
    document["objects"] = std::move(objects);
    // The replace handler matters: the library's default one throws on invalid UTF-8, so one bad
    // name would lose the whole dump.
    return document.dump(kIndent, ' ', false, Json::error_handler_t::replace) + "\n";
}

bool WriteSceneDump(const World& world, const std::string& path, std::string* error) {
    const std::string text = SceneDumpJson(world);
    // A view of `text`, not a copy, so the string has to stay alive and unchanged until the write
    // returns.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    return WriteFileAtomic(path, std::span<const std::uint8_t>(bytes, text.size()), error);
}

}  // namespace pw
