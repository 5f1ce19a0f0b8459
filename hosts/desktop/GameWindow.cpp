#include "hosts/desktop/GameWindow.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "hosts/desktop/Gl.h"

namespace dash {

namespace {

constexpr int kFallbackRefreshHz = 60;

bool vsyncWanted() {
    // DASH_VSYNC=0 lets a benchmark see how fast a frame can be; players get vsync.
    const char* vsync = std::getenv("DASH_VSYNC");
    return !(vsync && std::strcmp(vsync, "0") == 0);
}

}  // namespace

GameWindow::~GameWindow() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool GameWindow::open(int width, int height, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start the video system: ") + SDL_GetError();
        return false;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
#if defined(DASH_GLES)
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    width = std::max(width, kMinimumWidth);
    height = std::max(height, kMinimumHeight);
    window_ = SDL_CreateWindow("Dashfield", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window_ == nullptr) {
        error = std::string("cannot open the window: ") + SDL_GetError();
        return false;
    }
    SDL_SetWindowMinimumSize(window_, kMinimumWidth, kMinimumHeight);
    context_ = SDL_GL_CreateContext(window_);
    if (context_ == nullptr) {
        error = std::string("cannot get ") + gl::kContextName + " from the driver: " + SDL_GetError();
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    paced_ = vsyncWanted();
    SDL_GL_SetSwapInterval(paced_ ? 1 : 0);
    return true;
}

void GameWindow::handle(const SDL_Event& event) {
    if (event.type != SDL_WINDOWEVENT || event.window.windowID != SDL_GetWindowID(window_)) return;
    if (event.window.event != SDL_WINDOWEVENT_SIZE_CHANGED && event.window.event != SDL_WINDOWEVENT_RESIZED)
        return;
    // Without a window manager nothing holds SDL's minimum: a window dragged (or set) smaller is put back.
    const int width = event.window.data1, height = event.window.data2;
    if (!fullScreen_ && (width < kMinimumWidth || height < kMinimumHeight))
        SDL_SetWindowSize(window_, std::max(width, kMinimumWidth), std::max(height, kMinimumHeight));
}

void GameWindow::toggleFullScreen() {
    fullScreen_ = !fullScreen_;
    if (fullScreen_) {
        SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
        SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
        // SDL asks the window manager for full screen. Under X without one nobody answers: SDL then draws
        // for the display inside the old window, the HUD is laid out for one and shown in the other, and
        // clicks miss. A window that no manager frames covers the display by itself instead.
        int top = 0;
        if (SDL_GetWindowBordersSize(window_, &top, nullptr, nullptr, nullptr) == 0 && top > 0)
            SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
        else
            coverDisplay();
        return;
    }
    if (coverDisplay_) {
        coverDisplay_ = false;
        SDL_SetWindowBordered(window_, SDL_TRUE);
    } else {
        SDL_SetWindowFullscreen(window_, 0);
    }
    SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
    SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
}

void GameWindow::coverDisplay() {
    SDL_Rect display{};
    if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window_), 0), &display) != 0) return;
    coverDisplay_ = true;
    SDL_SetWindowBordered(window_, SDL_FALSE);
    SDL_SetWindowPosition(window_, display.x, display.y);
    SDL_SetWindowSize(window_, display.w, display.h);
}

void GameWindow::drawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(window_, &width, &height);
}

void GameWindow::present() {
    SDL_GL_SwapWindow(window_);
    if (!paced_) return;
    // A swap that waits for the display takes most of a frame; where it returns at once (no vsync in the
    // driver, a virtual display) the game would run hundreds of frames a second for nothing.
    SDL_DisplayMode mode{};
    const int displayIndex = std::max(SDL_GetWindowDisplayIndex(window_), 0);
    const int hz = SDL_GetCurrentDisplayMode(displayIndex, &mode) == 0 && mode.refresh_rate > 0
                       ? mode.refresh_rate
                       : kFallbackRefreshHz;
    // A little short of the display's period, so that a swap which does wait is never made to wait twice.
    const auto period = std::chrono::microseconds(920'000 / hz);
    const auto now = std::chrono::steady_clock::now();
    const auto due = lastPresent_ + period;
    if (now < due && now > lastPresent_) {
        std::this_thread::sleep_until(due);
        lastPresent_ = due;
    } else {
        lastPresent_ = now;
    }
}

}  // namespace dash
