#include "hosts/web/WebHost.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <emscripten.h>
#include <emscripten/html5.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/ads/SimulatedAds.h"
#include "engine/audio/AudioOutput.h"
#include "engine/core/NumberText.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/device/Vibration.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/HudLayout.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/Widget.h"
#include "game/common/SavedKeys.h"
#include "game/runner/Bot.h"
#include "hosts/common/BackAction.h"
#include "hosts/common/FrameClock.h"
#include "hosts/common/InputScript.h"
#include "hosts/common/InputVerbs.h"
#include "hosts/common/PointerInput.h"
#include "hosts/common/ScreenPresence.h"
#include "hosts/desktop/AdCard.h"
#include "hosts/desktop/Gl.h"
#include "hosts/desktop/HostInput.h"
#include "hosts/desktop/ImGuiLayer.h"
#include "hosts/desktop/MixerOutput.h"
#include "hosts/desktop/PictureCache.h"
#include "hosts/desktop/SaveNotice.h"
#include "hosts/desktop/SceneRenderer.h"
#include "hosts/desktop/SdlDevices.h"
#include "hosts/desktop/UiPainter.h"
#include "hosts/desktop/UiText.h"
#include "hosts/desktop/ViewShake.h"
#include "hosts/web/PageCalls.h"
#include "hosts/web/PageCanvas.h"
#include "hosts/web/PageStorage.h"

namespace dash {

namespace {

constexpr const char* kStorageNotice = "Progress is not being saved (the browser does not keep it)";

// The page's game: owns everything a frame needs, in the order it must go away. The browser calls
// frame() once an animation frame; nothing here waits.
class WebGame {
public:
    explicit WebGame(WebOptions options) : options_(std::move(options)) {}
    WebGame(const WebGame&) = delete;
    WebGame& operator=(const WebGame&) = delete;

    bool start(std::string& error) {
        if (!canvas_.open(error)) return false;
        std::string typeNote;
        imgui_.emplace(canvas_.window(), canvas_.context(), fonts_, "content", typeNote);
        if (!typeNote.empty()) std::cerr << "dashfield: " << typeNote << '\n';
        if (!renderer_.init(error)) return false;
        input_.open();
        options_.session.dataDir = PageStorage::kFolder;
        storage_.open();
        emscripten_set_visibilitychange_callback(this, false, onVisibility);
        emscripten_set_devicemotion_callback(this, false, onMotion);
        return true;
    }

    // The first touch or click: browsers let sound start only from one.
    void playerArrived() {
        if (arrived_) return;
        arrived_ = true;
        std::string note;
        dash_page_link_sdl_audio();
        audioOpen_ = audio_.open(note);
        if (!note.empty()) std::cerr << "dashfield: " << note << '\n';
        if (session_ && audioOpen_) setAudioOutput(session_->world(), &audio_);
    }

    void frame() {
        const double began = emscripten_get_now();
        step();
        // What the frame cost the page's thread (the browser's GPU process draws after it).
        const double spent = emscripten_get_now() - began;
        workMs_ += spent;
        workMostMs_ = std::max(workMostMs_, spent);
    }

    void step() {
        if (!session_ && !openSession()) return;
        // Until the first tap the page's cover is up, and the game waits under it.
        if (!arrived_ || failed_) {
            pollEvents();
            canvas_.fit();
            glViewport(0, 0, canvas_.width(), canvas_.height());
            glClearColor(0.08f, 0.1f, 0.16f, 1.f);
            glClear(GL_COLOR_BUFFER_BIT);
            return;
        }
        World& world = session_->world();
        const float dt = options_.fixedFrameSeconds > 0.f ? options_.fixedFrameSeconds : clock_.next();
        scripted_->pushDue(world.unscaledTime() + static_cast<double>(dt));
        pollEvents();
        canvas_.fit();
        input_.beforeFrame(world, dt);
        handOverScreen();
        pointers_.handOver(world);
        if (bot_) bot_->beforeFrame(world);
        session_->frame(dt);
        audio_.update();
        shake_.advance(dt);
        keepWhatWasWritten();
        // A hidden page draws nothing; the browser sends it few frames, if any.
        if (presence_.away()) return;

        renderer_.draw(world, canvas_.width(), canvas_.height(), shake_.offset());
        drawUi();
        ++frames_;
        if (firstFrameMs_ < 0) {
            firstFrameMs_ = emscripten_get_now();
            dash_page_first_frame(firstFrameMs_);
        }
    }

    // A hidden page is an app in the background: the world leaves the screen (its frame held, the
    // sound paused, what it keeps saved) and what it wrote goes to IndexedDB now, as the page may
    // never come back. Said here, in the browser's own event: a hidden page gets no frames to say it in.
    void pageShown(bool shown) {
        if (shown == shown_) return;
        shown_ = shown;
        if (!session_) return;
        presence_.set(session_->world(), ScreenPresence::Away::Background, !shown);
        if (!shown) {
            pointers_.liftAll();
            keepWhatWasWritten();
            storage_.save();
        } else {
            clock_.restart();
        }
    }

    void deviceTilted(float x) { input_.reportAcceleration(x); }

    // What a test or the page reads: one line of JSON.
    const std::string& state() {
        nlohmann::json state{{"frames", frames_},
                             {"arrived", arrived_},
                             {"shown", shown_},
                             {"sound", audioOpen_},
                             {"workMs", workMs_},
                             {"workMostMs", workMostMs_},
                             {"storageFailed", storage_.failed()},
                             {"firstFrameMs", firstFrameMs_}};
        if (session_) {
            World& world = session_->world();
            state["time"] = world.time();
            state["realTime"] = world.unscaledTime();
            state["scene"] = world.sceneName();
            state["coins"] = saved::kCoins.read(session_->store());
        }
        answer_ = state.dump();
        return answer_;
    }

    // A named object as a test sees it: shown or not, where it stands, its text, and for a piece of UI
    // where it is on the page in CSS pixels (what a finger touches).
    const std::string& look(const std::string& name) {
        answer_ = "null";
        if (!session_) return answer_;
        const Object* object = session_->world().find(name);
        if (object == nullptr) return answer_;
        const glm::vec3 at = object->transform().position();
        const glm::vec3 forward = object->transform().forward();
        // Copies keep their pattern's name: how many of that name are live and shown (bullets in flight).
        int shownAlike = 0;
        for (const Object* each : session_->world().objects())
            if (each->name() == name && each->activeInHierarchy()) ++shownAlike;
        nlohmann::json look{{"shown", object->activeInHierarchy()},
                            {"position", {at.x, at.y, at.z}},
                            {"yaw", std::atan2(forward.x, forward.z)},
                            {"shownAlike", shownAlike}};
        if (const TextLabel* label = object->get<TextLabel>()) look["text"] = label->text();
        if (const Button* button = object->get<Button>()) look["held"] = button->held();
        if (const Widget* widget = object->get<Widget>()) {
            // Laid out on the drawn pixels, told in the page's CSS pixels.
            const ScreenBox box = placeOnScreen(*widget, pixelsOf(screen_));
            const float css = canvas_.scale();
            look["page"] = {{"x", box.centre().x / css},
                            {"y", box.centre().y / css},
                            {"width", box.size().x / css},
                            {"height", box.size().y / css}};
        }
        answer_ = look.dump();
        return answer_;
    }

private:
    static EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* self) {
        static_cast<WebGame*>(self)->pageShown(!event->hidden);
        return EM_FALSE;
    }
    static EM_BOOL onMotion(int, const EmscriptenDeviceMotionEvent* event, void* self) {
        // This Emscripten's page code never fills in supportedFields, so it holds whatever the heap had
        // there; a reading the browser lacks arrives as NaN instead, and that is what tells.
        if (std::isfinite(event->accelerationIncludingGravityX))
            static_cast<WebGame*>(self)->deviceTilted(
                static_cast<float>(event->accelerationIncludingGravityX));
        return EM_FALSE;
    }

    // Once what was saved before is back in the folder.
    bool openSession() {
        if (failed_ || !storage_.ready()) return false;
        std::string error;
        session_ = Session::open(options_.session, error);
        if (!session_) {
            fail(error);
            return false;
        }
        // Nothing is drawn or heard before the session: what each picture and sound is comes with it.
        pictures_.setAssets(session_->assets());
        audio_.setAssets(session_->assets());
        InputScript script;
        if (!options_.script.empty()) {
            std::optional<InputScript> parsed = InputScript::parse(options_.script, "input", error);
            if (!parsed) {
                fail(error);
                return false;
            }
            script = std::move(*parsed);
        }
        // Scripted fingers and comings and goings take the way a real one takes: SDL's queue.
        scripted_.emplace(script);
        session_->setScript(std::move(script));
        World& world = session_->world();
        input_.setInputNote(session_->hostInputNote());
        pointers_.setInputNote(session_->hostInputNote());
        presence_.setInputNote(session_->hostInputNote());
        setVibrationHandler(world, [this] {
            if (!input_.rumble()) shake_.start();
        });
        if (audioOpen_) setAudioOutput(world, &audio_);
        // The bot has its own generator: the game's shared one stays the game's.
        if (options_.bot) bot_ = makeBot(world, options_.session.seed);
        writes_ = writesSoFar();
        dash_page_ready();
        return true;
    }

    void fail(const std::string& error) {
        failed_ = true;
        std::cerr << "dashfield: " << error << '\n';
        dash_page_failed(error.c_str());
    }

    std::int64_t writesSoFar() const {
        const auto& counts = session_->eventCounts();
        std::int64_t total = 0;
        for (const char* kind : {"store.write", "store.saved"})
            if (auto found = counts.find(kind); found != counts.end()) total += found->second;
        return total;
    }

    // A frame that wrote to the store has its file copied into IndexedDB at once: a phone closes a tab
    // without warning.
    void keepWhatWasWritten() {
        const std::int64_t writes = writesSoFar();
        if (writes == writes_) return;
        writes_ = writes;
        storage_.save();
    }

    void pollEvents() {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            ImGui_ImplSDL2_ProcessEvent(&event);
            if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_FINGERDOWN) playerArrived();
            if (event.type == SDL_MOUSEMOTION)
                mouse_ = {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)};
            if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP)
                mouse_ = {static_cast<float>(event.button.x), static_cast<float>(event.button.y)};
            if (!session_ || !arrived_) continue;
            World& world = session_->world();
            if (readPointer(event, canvas_.window(), pointers_)) continue;
            if (readPresence(event, world, presence_)) {
                if (presence_.away()) pointers_.liftAll();
                continue;
            }
            if (input_.handle(event, world)) {
                // The way back; on the main menu a page has nothing to quit to, so it stays.
                session_->noteHostInput("back", {});
                if (!wayBackOverAdvertisement(world)) world.post([&world] { takeWayBack(world); });
            }
        }
    }

    // The HUD is laid out on the drawn pixels: the canvas's backing store, at the page's density.
    void handOverScreen() {
        const ScreenSize screen{std::max(canvas_.width(), 1), std::max(canvas_.height(), 1)};
        if (screen == screen_) return;
        screen_ = screen;
        session_->world().service<Input>().setScreen(screen);
        session_->noteHostInput("screen", {std::to_string(screen.width), std::to_string(screen.height)});
    }

    void drawUi() {
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplSDL2_NewFrame();
        // SDL tells the mouse in CSS pixels; the HUD is drawn in the backing store's.
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = ImVec2(static_cast<float>(canvas_.width()), static_cast<float>(canvas_.height()));
        io.DisplayFramebufferScale = ImVec2(1.f, 1.f);
        const ImVec2 mouse{mouse_.x * canvas_.scale(), mouse_.y * canvas_.scale()};
        io.MousePos = mouse;
        ImGui::NewFrame();
        io.MousePos = mouse;
        World& world = session_->world();
        const SimulatedAds* ads = world.findService<SimulatedAds>();
        painter_.draw(world, !(ads && ads->showing()));
        drawAdCard(world, fonts_, session_->hostInputNote());
        const std::string& notice = session_->saveNotice();
        drawSaveNotice(!notice.empty() ? notice : storage_.failed() ? kStorageNotice : std::string());
        ImGui::Render();
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    }

    WebOptions options_;
    PageCanvas canvas_;
    PageStorage storage_;
    UiFonts fonts_;
    std::optional<ImGuiLayer> imgui_;
    PictureCache pictures_{"content"};
    SceneRenderer renderer_{pictures_};
    UiPainter painter_{pictures_, fonts_};
    HostInput input_;
    PointerInput pointers_;
    ScreenPresence presence_;
    ScreenSize screen_{0, 0};
    std::optional<ScriptedDevices> scripted_;
    MixerOutput audio_;
    ViewShake shake_;
    FrameClock clock_;
    // Declared last: goes first, while what its world refers to still stands.
    std::unique_ptr<Session> session_;
    std::unique_ptr<Bot> bot_;
    std::string answer_;
    ImVec2 mouse_{-1e6f, -1e6f};
    std::int64_t writes_ = 0;
    long frames_ = 0;
    double firstFrameMs_ = -1;
    double workMs_ = 0;
    double workMostMs_ = 0;
    bool arrived_ = false;
    bool audioOpen_ = false;
    bool shown_ = true;
    bool failed_ = false;
};

WebGame* game = nullptr;

void frameOfTheBrowser() {
    game->frame();
}

std::optional<double> optionNumber(const std::string& option, const std::string& text, std::string& error) {
    std::optional<double> value = parseNumber(text);
    if (!value) error += option + " wants a number, got \"" + text + "\"; ";
    return value;
}

}  // namespace

WebOptions readWebOptions(const std::vector<std::string>& arguments, std::string& error) {
    WebOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        if (option == "--trace") {
            options.session.tracePath = "-";
            continue;
        }
        if (option == "--bot") {
            options.bot = true;
            continue;
        }
        if (i + 1 >= arguments.size()) {
            error += "unknown or incomplete option " + option + "; ";
            break;
        }
        const std::string& value = arguments[++i];
        if (option == "--seed") {
            std::optional<double> seed = optionNumber(option, value, error);
            if (seed && *seed >= 0 && *seed <= 4294967295.0 && std::floor(*seed) == *seed)
                options.session.seed = static_cast<std::uint32_t>(*seed);
            else if (seed)
                error += "--seed must be a whole number from 0 to 4294967295; ";
        } else if (option == "--dt") {
            std::optional<double> dt = optionNumber(option, value, error);
            if (dt && *dt >= 0.0001 && *dt <= 1)
                options.fixedFrameSeconds = static_cast<float>(*dt);
            else if (dt)
                error += "--dt must be from 0.0001 to 1 second; ";
        } else if (option == "--scene") {
            options.session.scene = value;
        } else if (option == "--input") {
            options.script = value;
            std::replace(options.script.begin(), options.script.end(), ';', '\n');
        } else {
            error += "unknown option " + option + "; ";
        }
    }
    return options;
}

bool startWeb(WebOptions options) {
    static WebGame page(std::move(options));
    std::string error;
    if (!page.start(error)) {
        std::cerr << "dashfield: " << error << '\n';
        return false;
    }
    game = &page;
    // 0: at the browser's own rate (requestAnimationFrame); false: main returns and the page goes on.
    emscripten_set_main_loop(frameOfTheBrowser, 0, false);
    return true;
}

}  // namespace dash

// What the page's script calls.
extern "C" {

EMSCRIPTEN_KEEPALIVE void dash_page_arrived() {
    if (dash::game) dash::game->playerArrived();
}

EMSCRIPTEN_KEEPALIVE const char* dash_page_look(const char* name) {
    return dash::game ? dash::game->look(name).c_str() : "null";
}

EMSCRIPTEN_KEEPALIVE const char* dash_page_state() {
    return dash::game ? dash::game->state().c_str() : "{}";
}
}
