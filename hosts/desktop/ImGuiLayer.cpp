/*
 * Sets up ImGui on the window's GL context, fonts included, and takes it down again in reverse.
 */
#include "hosts/desktop/ImGuiLayer.h"

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include "hosts/desktop/Gl.h"
#include "hosts/desktop/UiText.h"

namespace dash {

ImGuiLayer::ImGuiLayer(SDL_Window* window, SDL_GLContext context, UiFonts& fonts,
                       const std::filesystem::path& contentDir, std::string& typeNote) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // Null keeps ImGui from writing its imgui.ini settings file.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    ImGui::GetStyle().AntiAliasedLines = true;
    ImGui::GetStyle().AntiAliasedFill = true;
    fonts.load(contentDir, typeNote);
    ImGui_ImplSDL2_InitForOpenGL(window, context);
    ImGui_ImplOpenGL3_Init(gl::kShaderVersion);
}

ImGuiLayer::~ImGuiLayer() {
    // The back ends go first, since they hold on to the context that DestroyContext() frees.
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

}  // namespace dash
