#pragma once
// The list of scenes: a builder for each, by name and list position.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pw {

class World;

class SceneRegistry {
  public:
    using Builder = std::function<void(World&)>;
    struct Entry {
        int index;
        std::string name;
        Builder build;
    };

    // Appends a scene; returns its list position. A name added twice keeps
    // the first entry and returns its position.
    int Add(std::string name, Builder build);
    const Entry* Find(std::string_view name) const;
    const Entry* At(int index) const;
    const std::vector<Entry>& entries() const { return entries_; }
    int size() const { return static_cast<int>(entries_.size()); }

  private:
    std::vector<Entry> entries_;
};

// A background scene load: done once the new scene has been built.
struct SceneLoad {
    std::string sceneName;
    bool isDone = false;
};

}  // namespace pw
