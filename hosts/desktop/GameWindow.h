#pragma once

#include <SDL.h>

#include <string>

namespace dash {

/// The game's window with its OpenGL 3.3 core context: portrait 450 x 800 at first, resizable, vsync on.
class GameWindow {
public:
    GameWindow() = default;
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    /// Starts SDL's video, opens the window and makes its context current; false and a message on failure.
    bool open(std::string& error);
    SDL_Window* window() const { return window_; }
    SDL_GLContext context() const { return context_; }
    /// Switches between the window and full screen (F11).
    void toggleFullScreen();
    /// The size in pixels of what is drawn (larger than the window's size on a high-density screen).
    void drawableSize(int& width, int& height) const;
    void present() const { SDL_GL_SwapWindow(window_); }

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool fullScreen_ = false;
};

}  // namespace dash
