#pragma once
// The live cameras and renderers of a world, so that the renderer and
// Camera::main need not search every object each frame. A world service
// (`world.Service<pw::RenderRegistry>()`): each component adds itself when
// it becomes live and removes itself when it stops, so a listed pointer is
// always valid; lists keep the order in which components went live.

#include <algorithm>
#include <type_traits>
#include <vector>

namespace pw {

class Camera;
class MeshRenderer;
class SpriteRenderer;
class LineRenderer;
class ParticleEmitter;

class RenderRegistry {
  public:
    template <class T>
    void Add(T* item) {
        auto& list = ListFor<T>();
        if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
    }
    template <class T>
    void Remove(T* item) {
        std::erase(ListFor<T>(), item);
    }

    const std::vector<Camera*>& cameras() const { return cameras_; }
    const std::vector<MeshRenderer*>& meshRenderers() const { return meshRenderers_; }
    const std::vector<SpriteRenderer*>& sprites() const { return sprites_; }
    const std::vector<LineRenderer*>& lines() const { return lines_; }
    const std::vector<ParticleEmitter*>& emitters() const { return emitters_; }

  private:
    template <class T>
    std::vector<T*>& ListFor() {
        if constexpr (std::is_same_v<T, Camera>) {
            return cameras_;
        } else if constexpr (std::is_same_v<T, MeshRenderer>) {
            return meshRenderers_;
        } else if constexpr (std::is_same_v<T, SpriteRenderer>) {
            return sprites_;
        } else if constexpr (std::is_same_v<T, LineRenderer>) {
            return lines_;
        } else {
            static_assert(std::is_same_v<T, ParticleEmitter>, "not a render component");
            return emitters_;
        }
    }

    // Non-owning: every entry removes itself before it goes away.
    std::vector<Camera*> cameras_;
    std::vector<MeshRenderer*> meshRenderers_;
    std::vector<SpriteRenderer*> sprites_;
    std::vector<LineRenderer*> lines_;
    std::vector<ParticleEmitter*> emitters_;
};

}  // namespace pw
