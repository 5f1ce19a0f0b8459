#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/core/QuotedText.h"

namespace dash {

/// What a game's content declares by name (its materials, its animation clips), each with the place
/// (a file) that declared it first. A name means one thing in the whole game: declaring it again alike
/// is allowed (scenes that share a look each say what they wear), declaring it again differently is
/// refused.
template <class T>
class Library {
public:
    /// `kind` names what the library holds in messages ("material").
    explicit Library(std::string kind) : kind_(std::move(kind)) {}

    /// Adds `item` (named by its `name`) as declared in `place`. False, with `error` naming both places,
    /// when the name is already declared differently; the first declaration is kept.
    bool declare(T item, std::string_view place, std::string& error) {
        const auto found = entries_.find(item.name);
        if (found == entries_.end()) {
            std::string name = item.name;
            entries_.emplace(std::move(name), Entry{std::move(item), std::string(place)});
            return true;
        }
        if (found->second.item == item) return true;
        error = std::string(place) + ": " + kind_ + " " + quotedText(item.name) +
                " is declared differently in " + found->second.place + " (a name is one " + kind_ +
                " in the whole game)";
        return false;
    }
    /// The item of that name, or nullptr.
    const T* find(std::string_view name) const {
        const auto found = entries_.find(name);
        return found == entries_.end() ? nullptr : &found->second.item;
    }

private:
    struct Entry {
        T item;
        std::string place;
    };
    std::string kind_;
    std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace dash
