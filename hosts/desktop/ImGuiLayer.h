#pragma once

#include <SDL.h>

#include <filesystem>
#include <string>

namespace dash {

class UiFonts;

/// ImGui's context and its two back ends (SDL2 and OpenGL), for as long as a window lives.
class ImGuiLayer {
public:
    /// Loads `fonts` from `contentDir`; why the game's own type could not be had goes to `typeNote`.
    ImGuiLayer(SDL_Window* window, SDL_GLContext context, UiFonts& fonts,
               const std::filesystem::path& contentDir, std::string& typeNote);
    ~ImGuiLayer();
    ImGuiLayer(const ImGuiLayer&) = delete;
    ImGuiLayer& operator=(const ImGuiLayer&) = delete;
};

}  // namespace dash
