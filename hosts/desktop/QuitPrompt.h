#pragma once

namespace dash {

class UiFonts;

/// "Leave Dashfield?" over the main menu, asked before the way back quits the game.
class QuitPrompt {
public:
    enum class Answer { None, Quit, Stay };

    void open() { open_ = true; }
    void close() { open_ = false; }
    bool isOpen() const { return open_; }
    /// Inside an ImGui frame: draws the question while it is open and returns what the player chose.
    Answer draw(const UiFonts& fonts);

private:
    bool open_ = false;
};

}  // namespace dash
