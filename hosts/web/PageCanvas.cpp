/*
 * Opens SDL's window and WebGL context on the page's canvas and keeps its drawing size in step
 * with the layout. open() ends with a first fit(), so the sizes are set before it returns true;
 * later calls to fit() pick up changes of layout or density. A failed open() leaves what it had
 * made to the destructor.
 */
#include "hosts/web/PageCanvas.h"

#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

namespace dash {

namespace {
constexpr const char* kCanvas = "#canvas";
}

PageCanvas::~PageCanvas() {
    // The context goes before the window it was made for; the checks cover an open() that failed
    // halfway.
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool PageCanvas::open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start the video system: ") + SDL_GetError();
        return false;
    }
    // ES 3.0 is WebGL 2.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
    // Resizable: SDL follows the CSS size; the density is ours (no SDL_WINDOW_ALLOW_HIGHDPI).
    window_ =
        SDL_CreateWindow("Dashfield", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                         std::max(1, static_cast<int>(cssWidth)), std::max(1, static_cast<int>(cssHeight)),
                         SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
    if (window_ == nullptr) {
        error = std::string("cannot use the page's canvas: ") + SDL_GetError();
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (context_ == nullptr) {
        error = std::string("this browser gives no WebGL 2: ") + SDL_GetError();
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    fit();
    return true;
}

void PageCanvas::fit() {
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
    const double density = std::clamp(emscripten_get_device_pixel_ratio(), 1.0, kMaxDensity);
    cssWidth_ = std::max(1, static_cast<int>(std::lround(cssWidth)));
    cssHeight_ = std::max(1, static_cast<int>(std::lround(cssHeight)));
    // Taken from the unrounded CSS size: 390.5 at a density of 3, capped to 2, gives 781, not
    // twice the rounded 391.
    const int width = std::max(1, static_cast<int>(std::lround(cssWidth * density)));
    const int height = std::max(1, static_cast<int>(std::lround(cssHeight * density)));
    int now = 0, nowHeight = 0;
    emscripten_get_canvas_element_size(kCanvas, &now, &nowHeight);
    // Setting a canvas's size clears it even when the size is the same, so it is set only on a
    // change.
    if (now != width || nowHeight != height) emscripten_set_canvas_element_size(kCanvas, width, height);
    width_ = width;
    height_ = height;
}

}  // namespace dash
