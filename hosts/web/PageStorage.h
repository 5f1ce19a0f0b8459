#pragma once

namespace dash {

/// The saved game's folder in the browser: an in-memory folder that emscripten's IDBFS copies from
/// the page's IndexedDB when the page opens and back into it whenever the game wrote. The game sees
/// an ordinary folder; what reaches IndexedDB survives a reload.
class PageStorage {
public:
    static constexpr const char* kFolder = "/save";

    /// Mounts the folder and starts reading it back from IndexedDB; ready() turns true when done.
    void open();
    /// True once what was saved before is in the folder (or could not be read: see failure()).
    bool ready() const;
    /// Copies the folder into IndexedDB; a request while a copy is under way runs after it.
    void save();
    /// True while the browser refuses to keep what is saved (why is on the console).
    bool failed() const;
};

}  // namespace dash
