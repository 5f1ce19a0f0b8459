#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace dash {

class World;

/// The build's scenes in order; a scene's build index is its place in this list.
class SceneList {
public:
    /// Fills an empty world with a scene's objects (from a file or from code).
    using Builder = std::function<void(World&)>;

    struct Entry {
        std::string name;
        Builder build;
    };

    void add(std::string name, Builder build) { entries_.push_back({std::move(name), std::move(build)}); }
    int size() const { return static_cast<int>(entries_.size()); }
    /// The build index of a scene, or -1.
    int indexOf(std::string_view name) const {
        for (int i = 0; i < size(); ++i)
            if (entries_[static_cast<std::size_t>(i)].name == name) return i;
        return -1;
    }
    bool contains(int index) const { return index >= 0 && index < size(); }
    /// The build index of the scene the game opens with (the main menu), 0 unless set.
    int opening() const { return opening_; }
    void setOpening(int index) { opening_ = index; }
    const Entry& at(int index) const { return entries_.at(static_cast<std::size_t>(index)); }

private:
    std::vector<Entry> entries_;
    int opening_ = 0;
};

}  // namespace dash
