#pragma once

#include <SDL.h>

namespace dash {

class UiFonts;

/// ImGui's context and its two back ends (SDL2 and OpenGL), for as long as a window lives.
class ImGuiLayer {
public:
    ImGuiLayer(SDL_Window* window, SDL_GLContext context, UiFonts& fonts);
    ~ImGuiLayer();
    ImGuiLayer(const ImGuiLayer&) = delete;
    ImGuiLayer& operator=(const ImGuiLayer&) = delete;
};

}  // namespace dash
