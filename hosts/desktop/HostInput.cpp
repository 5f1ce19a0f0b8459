#include "hosts/desktop/HostInput.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "engine/core/NumberText.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Joystick.h"

namespace dash {

namespace {

// Keys reach full tilt in half a second, so a tap nudges and a hold steers hard; letting go levels
// out faster, as a hand levels a phone.
constexpr float kRampUp = 2.f;
constexpr float kRampBack = 6.f;
constexpr float kStickDeadZone = 0.15f;

std::string keyName(SDL_Keycode key) {
    std::string name = SDL_GetKeyName(key);
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

}  // namespace

HostInput::~HostInput() {
    for (SDL_GameController* controller : controllers_)
        SDL_GameControllerClose(controller);
    if (accelerometer_) SDL_SensorClose(accelerometer_);
}

void HostInput::open() {
    if (SDL_InitSubSystem(SDL_INIT_SENSOR) == 0)
        for (int i = 0; i < SDL_NumSensors(); ++i)
            if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) {
                accelerometer_ = SDL_SensorOpen(i);
                if (accelerometer_) break;
            }
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            addController(i);
}

void HostInput::addController(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    if (SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex)) {
        if (std::find(controllers_.begin(), controllers_.end(), controller) == controllers_.end())
            controllers_.push_back(controller);
    }
}

bool HostInput::handle(const SDL_Event& event, World& world) {
    switch (event.type) {
        case SDL_KEYDOWN:
            if (event.key.repeat != 0) return false;
            pressKey(world, keyName(event.key.keysym.sym));
            return event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK;
        case SDL_CONTROLLERBUTTONDOWN:
            if (event.cbutton.button == SDL_CONTROLLER_BUTTON_A) pressKey(world, "space");
            return event.cbutton.button == SDL_CONTROLLER_BUTTON_B ||
                   event.cbutton.button == SDL_CONTROLLER_BUTTON_BACK;
        case SDL_CONTROLLERDEVICEADDED:
            addController(event.cdevice.which);
            return false;
        case SDL_CONTROLLERDEVICEREMOVED:
            std::erase_if(controllers_, [&](SDL_GameController* controller) {
                if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller)) != event.cdevice.which)
                    return false;
                SDL_GameControllerClose(controller);
                return true;
            });
            return false;
        default:
            return false;
    }
}

void HostInput::pressKey(World& world, const std::string& name) {
    world.service<Input>().pressKey(name);
    // A script word holds no space, and no game reads keys such as "left shift": those stay out.
    if (note_ && name.find(' ') == std::string::npos) note_("key", {name});
}

float HostInput::steering() const {
    const Uint8* keys = SDL_GetKeyboardState(nullptr);
    float target = 0.f;
    if (keys[SDL_SCANCODE_LEFT] || keys[SDL_SCANCODE_A]) target -= 1.f;
    if (keys[SDL_SCANCODE_RIGHT] || keys[SDL_SCANCODE_D]) target += 1.f;
    for (SDL_GameController* controller : controllers_) {
        const float stick =
            static_cast<float>(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTX)) / 32767.f;
        if (std::abs(stick) > kStickDeadZone) target += stick;
        if (SDL_GameControllerGetButton(controller, SDL_CONTROLLER_BUTTON_DPAD_LEFT)) target -= 1.f;
        if (SDL_GameControllerGetButton(controller, SDL_CONTROLLER_BUTTON_DPAD_RIGHT)) target += 1.f;
    }
    return std::clamp(target, -1.f, 1.f);
}

void HostInput::beforeFrame(World& world, float dt) {
    const float target = steering();
    const float rate =
        std::abs(target) > std::abs(keyTilt_) && target * keyTilt_ >= 0.f ? kRampUp : kRampBack;
    const float step = rate * std::max(dt, 0.f);
    const float before = keyTilt_;
    keyTilt_ = target > keyTilt_ ? std::min(target, keyTilt_ + step) : std::max(target, keyTilt_ - step);
    // With an on-screen stick in play (the slider steering), keys and gamepad move the stick as a thumb
    // would; without one they tilt. The stick hears them only while they move it, so a drag that
    // follows the mouse is left alone once they are let go.
    if (steerSticks(world, before)) return;
    tilt_ = keyTilt_;
    float values[3] = {0.f, 0.f, 0.f};
    // Keys and sticks win while they are in use: a convertible lying flat on a desk still steers.
    const bool sensed = accelerometer_ && SDL_SensorGetData(accelerometer_, values, 3) == 0;
    if (!sensed && reportedAcceleration_) values[0] = *reportedAcceleration_;
    if (keyTilt_ == 0.f && (sensed || reportedAcceleration_)) {
        // SDL reports the push that holds the phone up, in m/s^2; the game wants the pull of
        // gravity in g, positive when the phone leans to the right.
        tilt_ = std::clamp(-values[0] / SDL_STANDARD_GRAVITY, -1.f, 1.f);
    }
    if (tilt_ != handedOver_) {
        world.service<Input>().setTiltX(tilt_);
        handedOver_ = tilt_;
        if (note_) note_("tilt", {numberText(tilt_)});
    }
}

bool HostInput::steerSticks(World& world, float before) {
    bool any = false;
    for (Object* object : world.objects()) {
        if (!object->activeInHierarchy()) continue;
        Joystick* stick = object->get<Joystick>();
        if (stick == nullptr || !stick->enabled()) continue;
        any = true;
        if (keyTilt_ == 0.f && before == 0.f) continue;
        world.post([handle = Ref<Joystick>(*stick), x = keyTilt_] {
            if (Joystick* target = handle.get()) target->setDeflection(x, 0.f);
        });
        if (note_) note_("stick", {numberText(keyTilt_), numberText(0.f), object->name()});
    }
    return any;
}

bool HostInput::rumble() {
    for (SDL_GameController* controller : controllers_)
        if (SDL_GameControllerHasRumble(controller) &&
            SDL_GameControllerRumble(controller, 0x9000, 0xC000, 250) == 0)
            return true;
    return false;
}

}  // namespace dash
