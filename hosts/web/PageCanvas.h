#pragma once

#include <SDL.h>

#include <string>

namespace dash {

/// The page's canvas as the game's window: a WebGL 2 context (OpenGL ES 3.0) through SDL, sized by
/// the page's layout (it fills the viewport) and drawn at the screen's density, capped so that a
/// phone of three device pixels a CSS pixel does not draw nine times the pixels.
class PageCanvas {
public:
    /// Device pixels a CSS pixel at most.
    static constexpr double kMaxDensity = 2.0;

    PageCanvas() = default;
    ~PageCanvas();
    PageCanvas(const PageCanvas&) = delete;
    PageCanvas& operator=(const PageCanvas&) = delete;

    bool open(std::string& error);
    SDL_Window* window() const { return window_; }
    SDL_GLContext context() const { return context_; }
    /// Follows the layout: the backing store is the CSS size times the capped density.
    void fit();
    /// The backing size, in pixels drawn.
    int width() const { return width_; }
    int height() const { return height_; }
    /// The layout's size, in CSS pixels (what input coordinates and the UI count in).
    int cssWidth() const { return cssWidth_; }
    int cssHeight() const { return cssHeight_; }
    float scale() const {
        return cssWidth_ > 0 ? static_cast<float>(width_) / static_cast<float>(cssWidth_) : 1.f;
    }

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    int width_ = 0, height_ = 0;
    int cssWidth_ = 0, cssHeight_ = 0;
};

}  // namespace dash
