#pragma once

#include <SDL.h>

#include <chrono>
#include <string>

namespace dash {

/// The game's window with its OpenGL 3.3 core context (ES 3.0 in an ES build): portrait 450 x 800 unless
/// asked otherwise, resizable down to a minimum, vsync on, and paced to the display where vsync does not hold
/// a frame.
class GameWindow {
public:
    static constexpr int kDefaultWidth = 450;
    static constexpr int kDefaultHeight = 800;
    static constexpr int kMinimumWidth = 270;
    static constexpr int kMinimumHeight = 480;

    GameWindow() = default;
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    /// Starts SDL's video, opens a `width` x `height` window and makes its context current; false and a
    /// message on failure.
    bool open(int width, int height, std::string& error);
    SDL_Window* window() const { return window_; }
    SDL_GLContext context() const { return context_; }
    /// Keeps the window at least the minimum size, also where no window manager enforces it.
    void handle(const SDL_Event& event);
    /// Switches between the window and full screen (F11).
    void toggleFullScreen();
    /// The size in pixels of what is drawn (larger than the window's size on a high-density screen).
    void drawableSize(int& width, int& height) const;
    /// Shows the frame, then waits out the rest of the display's frame when the swap did not.
    void present();

private:
    void coverDisplay();

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool fullScreen_ = false;
    // Full screen by hand: a borderless window over the display, where SDL's own did not take.
    bool coverDisplay_ = false;
    SDL_Rect windowed_{0, 0, kDefaultWidth, kDefaultHeight};
    bool paced_ = true;
    std::chrono::steady_clock::time_point lastPresent_{};
};

}  // namespace dash
