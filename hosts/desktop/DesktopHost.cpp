#include "hosts/desktop/DesktopHost.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>

#include "engine/ads/SimulatedAds.h"
#include "engine/audio/AudioOutput.h"
#include "engine/core/World.h"
#include "engine/device/Vibration.h"
#include "engine/input/Input.h"
#include "game/runner/Bot.h"
#include "hosts/common/BackAction.h"
#include "hosts/common/ContentDir.h"
#include "hosts/common/FrameClock.h"
#include "hosts/common/InputScript.h"
#include "hosts/common/PointerInput.h"
#include "hosts/common/ScreenPresence.h"
#include "hosts/common/ScriptRecorder.h"
#include "hosts/common/Session.h"
#include "hosts/desktop/AdCard.h"
#include "hosts/desktop/FrameProfile.h"
#include "hosts/desktop/GameWindow.h"
#include "hosts/desktop/Gl.h"
#include "hosts/desktop/HostInput.h"
#include "hosts/desktop/HostMessage.h"
#include "hosts/desktop/ImGuiLayer.h"
#include "hosts/desktop/MixerOutput.h"
#include "hosts/desktop/PictureCache.h"
#include "hosts/desktop/QuitPrompt.h"
#include "hosts/desktop/SaveNotice.h"
#include "hosts/desktop/SceneRenderer.h"
#include "hosts/desktop/Screenshot.h"
#include "hosts/desktop/SdlContentFile.h"
#include "hosts/desktop/SdlDevices.h"
#include "hosts/desktop/UiPainter.h"
#include "hosts/desktop/UiText.h"
#include "hosts/desktop/ViewShake.h"

namespace dash {

namespace {

// Away from the screen the loop wakes this often (or at once for an event).
constexpr int kAwayWaitMs = 50;

// DASH_FRAME_SECONDS=S gives every frame S seconds of play, however long it really took: two runs then
// draw the same moments, and their pictures can be compared (one build's renderer against another's).
float fixedFrameSeconds() {
    const char* variable = std::getenv("DASH_FRAME_SECONDS");
    if (variable == nullptr || *variable == '\0') return 0.f;
    char* end = nullptr;
    const float seconds = std::strtof(variable, &end);
    if (*end == '\0' && seconds > 0.f && seconds <= FrameClock::kMaxFrameSeconds) return seconds;
    std::ostringstream message;
    message << "DASH_FRAME_SECONDS must be more than 0 and at most " << FrameClock::kMaxFrameSeconds
            << " seconds, got \"" << variable << "\"; frames keep their real length";
    tell(message.str());
    return 0.f;
}

// --profile or DASH_PROFILE=1 times every frame; DASH_PROFILE=split splits them to show each part's share.
FrameProfile::Mode profileMode(const DesktopOptions& options) {
    const char* variable = std::getenv("DASH_PROFILE");
    const std::string value = variable ? variable : "";
    if (value == "split") return FrameProfile::Mode::Split;
    if (options.profile || (!value.empty() && value != "0")) return FrameProfile::Mode::Timed;
    return FrameProfile::Mode::Off;
}

// The game in its window: owns everything a frame needs, in the order it must go away.
class DesktopGame {
public:
    DesktopGame(const DesktopOptions& options, Session& session, ScriptedDevices& scripted)
        : options_(options),
          session_(session),
          world_(session.world()),
          scripted_(scripted),
          profile_(profileMode(options)) {
        pictures_.setAssets(session.assets());
        audio_.setAssets(session.assets());
    }

    ~DesktopGame() {
        // The world outlives us: nothing of ours may be called from it afterwards.
        setAudioOutput(world_, nullptr);
        setVibrationHandler(world_, {});
    }
    DesktopGame(const DesktopGame&) = delete;
    DesktopGame& operator=(const DesktopGame&) = delete;

    int run() {
        std::string error;
        if (!window_.open(options_.width, options_.height, error)) return fail(error);
        imgui_.emplace(window_.window(), window_.context(), fonts_, contentDir_, typeNote_);
        if (!renderer_.init(error)) return fail(error);
        input_.open();
        // What the player does reaches a recording, when there is one, as script lines.
        input_.setInputNote(session_.hostInputNote());
        pointers_.setInputNote(session_.hostInputNote());
        presence_.setInputNote(session_.hostInputNote());
        std::string note;
        if (audio_.open(note)) setAudioOutput(world_, &audio_);
        if (!note.empty()) tell(note);
        setVibrationHandler(world_, [this] {
            if (!input_.rumble()) shake_.start();
        });
        if (!typeNote_.empty()) tell(typeNote_);

        FrameClock clock;
        long frames = 0;
        int status = 0;
        bool shotTaken = false;
        for (bool running = true; running;) {
            profile_.beginFrame();
            const float dt = fixedFrame_ > 0.f ? fixedFrame_ : clock.next();

            scripted_.pushDue(world_.unscaledTime() + static_cast<double>(dt));
            running = pollEvents();
            input_.beforeFrame(world_, dt);
            handOverScreen();
            pointers_.handOver(world_);
            profile_.mark(FrameProfile::Input);

            if (bot_) bot_->beforeFrame(world_);
            session_.frame(dt);
            audio_.update();
            shake_.advance(dt);
            profile_.mark(FrameProfile::Simulation);
            if (presence_.away()) {
                // Off the screen nothing is drawn (a phone may have taken the surface away): the loop
                // only listens, at a calm pace, for the way back.
                SDL_WaitEventTimeout(nullptr, kAwayWaitMs);
                if (options_.frames >= 0 && ++frames >= options_.frames) running = false;
                if (session_.quitRequested()) running = false;
                continue;
            }

            int width = 0, height = 0;
            window_.drawableSize(width, height);
            renderer_.draw(world_, width, height, shake_.offset());
            if (profile_.splitting()) glFinish();
            profile_.mark(FrameProfile::Renderer);

            drawUi();
            if (profile_.splitting()) glFinish();
            profile_.mark(FrameProfile::Ui);

            ++frames;
            if (!shotTaken && !options_.screenshot.empty() &&
                world_.unscaledTime() + 1e-6 >= options_.screenshotAt) {
                shotTaken = true;
                if (!writeScreenshot(options_.screenshot, width, height, error)) {
                    tell(error);
                    status = 1;
                    running = false;
                }
                // The picture ends the run unless the run was told how long to last.
                if (options_.frames < 0 && options_.seconds <= 0) running = false;
            }
            window_.present();
            profile_.mark(FrameProfile::Present);
            profile_.endFrame();
            if (options_.frames >= 0 && frames >= options_.frames) running = false;
            if (options_.seconds > 0 && world_.unscaledTime() + 1e-6 >= options_.seconds) running = false;
            if (session_.quitRequested()) running = false;
        }
        // The driver keeps the first call it refused until asked: one question covers the whole run.
        if (const GLenum refused = glGetError(); refused != GL_NO_ERROR) {
            std::ostringstream message;
            message << "the OpenGL driver refused a call during the run (error 0x" << std::hex << refused
                    << ")";
            tell(message.str());
        }
        if (profile_.enabled()) {
            int width = 0, height = 0;
            window_.drawableSize(width, height);
            std::cout << "profile: " << width << "x" << height << " on "
                      << reinterpret_cast<const char*>(glGetString(GL_RENDERER)) << ", "
                      << reinterpret_cast<const char*>(glGetString(GL_VERSION)) << '\n';
        }
        profile_.report(std::cout);
        return status;
    }

private:
    static int fail(const std::string& error) {
        tell(error);
        return 1;
    }

    bool pollEvents() {
        bool running = true;
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            ImGui_ImplSDL2_ProcessEvent(&event);
            window_.handle(event);
            trackMouse(event);
            // While the quit question is up, fingers go to it, not to the game.
            pointers_.setBlocked(quitPrompt_.isOpen());
            if (readPointer(event, window_.window(), pointers_)) continue;
            if (readPresence(event, world_, presence_)) {
                // Fingers on the screen when it went are not there when it comes back.
                if (presence_.away()) pointers_.liftAll();
                continue;
            }
            if (event.type == SDL_QUIT) running = false;
            if (event.type == SDL_KEYDOWN && event.key.repeat == 0 && event.key.keysym.sym == SDLK_F11)
                window_.toggleFullScreen();
            if (quitPrompt_.isOpen()) {
                answerQuitPrompt(event);
                continue;
            }
            // Over an advertisement the way back is the advertisement's at once (the game is held and
            // hears nothing); else it runs inside the next frame, as a click would.
            if (input_.handle(event, world_)) {
                session_.noteHostInput("back", {});
                if (!wayBackOverAdvertisement(world_))
                    world_.post([this] {
                        if (takeWayBack(world_) == BackOutcome::AskToQuit) quitPrompt_.open();
                    });
            }
        }
        return running;
    }

    // The HUD is laid out on the drawn pixels: a high-density screen draws it with more of them.
    void handOverScreen() {
        int width = 0, height = 0;
        window_.drawableSize(width, height);
        const ScreenSize screen{std::max(width, 1), std::max(height, 1)};
        if (screen == screen_) return;
        screen_ = screen;
        world_.service<Input>().setScreen(screen);
        session_.noteHostInput("screen", {std::to_string(screen.width), std::to_string(screen.height)});
    }

    void quitGame() {
        session_.noteHostInput("quit", {});
        world_.quit();
    }

    void trackMouse(const SDL_Event& event) {
        if (event.type == SDL_MOUSEMOTION) {
            mouse_ = {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)};
            mouseSeen_ = true;
        } else if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) {
            mouse_ = {static_cast<float>(event.button.x), static_cast<float>(event.button.y)};
            mouseSeen_ = true;
        } else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_LEAVE) {
            // Outside the window nothing is hovered (unless a button holds the mouse for a drag).
            if (SDL_GetMouseState(nullptr, nullptr) == 0) mouse_ = {-1e6f, -1e6f};
        }
    }

    // While the question is up the game hears nothing: Escape (or a gamepad's back) stays, Enter leaves.
    void answerQuitPrompt(const SDL_Event& event) {
        if (event.type == SDL_KEYDOWN && event.key.repeat == 0) {
            const SDL_Keycode key = event.key.keysym.sym;
            if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) quitPrompt_.close();
            if (key == SDLK_RETURN || key == SDLK_KP_ENTER) quitGame();
        }
        if (event.type == SDL_CONTROLLERBUTTONDOWN) {
            if (event.cbutton.button == SDL_CONTROLLER_BUTTON_B ||
                event.cbutton.button == SDL_CONTROLLER_BUTTON_BACK)
                quitPrompt_.close();
            if (event.cbutton.button == SDL_CONTROLLER_BUTTON_A) quitGame();
        }
    }

    void drawUi() {
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplSDL2_NewFrame();
        // The HUD is laid out in drawn pixels, not the window's: on a high-density screen it is drawn
        // with all of them (text rasterized at its real size) and scales with the density.
        ImGuiIO& io = ImGui::GetIO();
        int windowWidth = 1, windowHeight = 1, width = 1, height = 1;
        SDL_GetWindowSize(window_.window(), &windowWidth, &windowHeight);
        window_.drawableSize(width, height);
        const ImVec2 density{static_cast<float>(width) / static_cast<float>(std::max(windowWidth, 1)),
                             static_cast<float>(height) / static_cast<float>(std::max(windowHeight, 1))};
        io.DisplaySize = {static_cast<float>(width), static_cast<float>(height)};
        io.DisplayFramebufferScale = {1.f, 1.f};
        // ImGui's back end reads SDL's global mouse position, which under X goes stale while a button
        // is held: a drag would not follow. The window's own events say where the mouse is.
        const ImVec2 mouse{mouse_.x * density.x, mouse_.y * density.y};
        if (mouseSeen_) io.MousePos = mouse;
        ImGui::NewFrame();
        if (mouseSeen_) io.MousePos = mouse;
        const SimulatedAds* ads = world_.findService<SimulatedAds>();
        const bool adOnScreen = ads && ads->showing();
        painter_.draw(world_, !adOnScreen && !quitPrompt_.isOpen());
        drawAdCard(world_, fonts_, session_.hostInputNote());
        drawSaveNotice(session_.saveNotice());
        if (quitPrompt_.draw(fonts_) == QuitPrompt::Answer::Quit) quitGame();
        ImGui::Render();
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    }

    const DesktopOptions& options_;
    Session& session_;
    World& world_;
    ScriptedDevices& scripted_;
    FrameProfile profile_;
    GameWindow window_;
    UiFonts fonts_;
    std::optional<ImGuiLayer> imgui_;
    const std::filesystem::path contentDir_ = defaultContentDir();
    std::string typeNote_;
    PictureCache pictures_{contentDir_};
    SceneRenderer renderer_{pictures_};
    UiPainter painter_{pictures_, fonts_};
    HostInput input_;
    MixerOutput audio_;
    ViewShake shake_;
    QuitPrompt quitPrompt_;
    PointerInput pointers_;
    ScreenPresence presence_;
    ScreenSize screen_{0, 0};
    // The bot has its own generator: the game's shared one stays the game's.
    const float fixedFrame_ = fixedFrameSeconds();
    std::unique_ptr<Bot> bot_ = options_.bot ? makeBot(world_, options_.session.seed) : nullptr;
    ImVec2 mouse_{-1e6f, -1e6f};
    bool mouseSeen_ = false;
};

}  // namespace

int runDesktop(const DesktopOptions& options) {
    // Scenes, pictures and type are read as a phone reads them from its package.
    const SdlContentReading sdlContent;
    InputScript script;
    std::string error;
    if (!options.inputFile.empty()) {
        std::optional<InputScript> loaded = InputScript::load(options.inputFile, error);
        if (!loaded) {
            tell(error);
            return 2;
        }
        script = std::move(*loaded);
    }
    std::unique_ptr<Session> session = Session::open(options.session, error);
    if (!session) {
        tell(error);
        return 1;
    }
    // Scripted fingers and a phone's comings and goings take the platform's own way in, as events.
    ScriptedDevices scripted(script);
    session->setScript(std::move(script));
    std::unique_ptr<ScriptRecorder> recorder;
    if (!options.recordFile.empty()) {
        recorder = ScriptRecorder::open(options.recordFile, error);
        if (!recorder) {
            tell(error);
            return 1;
        }
        // Before the first frame: the store as the run finds it.
        recorder->header(options.session.seed, options.session.scene, session->store().list());
        session->setRecorder(recorder.get());
    }
    int status = 0;
    {
        DesktopGame game(options, *session, scripted);
        status = game.run();
    }
    if (recorder) recorder->close(session->world().unscaledTime());
    session->finish();
    session->setRecorder(nullptr);
    if (recorder && !recorder->failure().empty()) {
        tell(recorder->failure());
        status = 1;
    }
    if (!session->traceFailure().empty()) {
        tell(session->traceFailure());
        status = 1;
    }
    if (const std::string unsaved = session->unsavedReport(); !unsaved.empty()) {
        tell(unsaved);
        if (status == 0) status = kExitUnsaved;
    }
    session.reset();
    SDL_Quit();
    return status;
}

}  // namespace dash
