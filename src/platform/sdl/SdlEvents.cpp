// The desktop's events: one primary pointer from the mouse and the first finger, the game's keys,
// the window's lifecycle.
#include <SDL.h>

#include <optional>

#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/sdl/SdlBackend.h"

namespace platform {
namespace {

std::optional<Key> gameKey(SDL_Keycode sym) {
    switch (sym) {
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_w:
            return Key::W;
        case SDLK_a:
            return Key::A;
        case SDLK_s:
            return Key::S;
        case SDLK_d:
            return Key::D;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return Key::Shift;
        case SDLK_u:
            return Key::U;
        case SDLK_m:
            return Key::M;
        default:
            return std::nullopt;
    }
}

// A held arrow walks on; a held Space or Tab does not go on pressing.
bool repeats(Key key) {
    return key == Key::Left || key == Key::Right || key == Key::Up || key == Key::Down ||
           key == Key::W || key == Key::A || key == Key::S || key == Key::D;
}

std::optional<Key> padKey(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return Key::PadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return Key::PadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return Key::PadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return Key::PadRight;
        case SDL_CONTROLLER_BUTTON_A:
            return Key::PadA;
        case SDL_CONTROLLER_BUTTON_B:
            return Key::PadB;
        case SDL_CONTROLLER_BUTTON_Y:
            return Key::PadY;
        case SDL_CONTROLLER_BUTTON_START:
            return Key::PadStart;
        default:
            return std::nullopt;
    }
}

}  // namespace

void SdlBackend::openController(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) {
        return;
    }
    if (SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex)) {
        controllers_.push_back(pad);
        const char* name = SDL_GameControllerName(pad);
        Log::Info(std::string("game controller: ") + (name != nullptr ? name : "unnamed"));
    }
}

void SdlBackend::closeController(int instanceId) {
    for (std::size_t i = 0; i < controllers_.size(); ++i) {
        SDL_Joystick* stick = SDL_GameControllerGetJoystick(controllers_[i]);
        if (stick != nullptr && SDL_JoystickInstanceID(stick) == instanceId) {
            SDL_GameControllerClose(controllers_[i]);
            controllers_.erase(controllers_.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

void SdlBackend::stickMoved(Uint8 axis, Sint16 value) {
    if (axis == SDL_CONTROLLER_AXIS_LEFTX || axis == SDL_CONTROLLER_AXIS_LEFTY) {
        feed_.StickAxis(axis == SDL_CONTROLLER_AXIS_LEFTX, static_cast<float>(value) / 32767.0f);
    }
}

Vec3 SdlBackend::windowPointToScreen(float x, float y) const {
    // Mouse positions are in window points, which on a high-DPI screen are several pixels each.
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    const float sx = width > 0 ? static_cast<float>(pixelWidth_) / static_cast<float>(width) : 1;
    const float sy = height > 0 ? static_cast<float>(pixelHeight_) / static_cast<float>(height) : 1;
    return {x * sx, static_cast<float>(pixelHeight_) - y * sy, 0};
}

void SdlBackend::mouseSeenAt(int x, int y) {
    mouseIsPointer_ = true;
    mouseAt_ = {x, y};
}

Vec3 SdlBackend::fingerToScreen(float x, float y) const {
    return {x * static_cast<float>(pixelWidth_), (1 - y) * static_cast<float>(pixelHeight_), 0};
}

void SdlBackend::setPaused(Scene& scene, bool paused) {
    if (paused != paused_) {
        paused_ = paused;
        scene.NotifyPause(paused);
    }
}

void SdlBackend::handleEvent(const SDL_Event& event, Scene& scene) {
    switch (event.type) {
        case SDL_QUIT:
            quitRequested_ = true;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            setPaused(scene, true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            setPaused(scene, false);
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            // The kept frame is gone with the renderer's memory: the next one is drawn whole.
            mustRedraw_ = true;
            break;
        case SDL_WINDOWEVENT:
            mustRedraw_ = true;
            switch (event.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    setPaused(scene, true);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    setPaused(scene, false);
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    readOutputSize();
                    // The mouse stays where it was in the window, which is elsewhere in the
                    // resized window's pixels: without this the arrow would lag until it moved.
                    if (mouseIsPointer_ && !fingerDown_) {
                        feed_.PointerMove(windowPointToScreen(mouseAt_.x, mouseAt_.y));
                    }
                    break;
                default:
                    break;
            }
            break;
        // SDL repeats every touch as mouse events from SDL_TOUCH_MOUSEID; the finger events
        // already count, so those are dropped or one tap would play twice.
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) {
                break;
            }
            mouseSeenAt(event.button.x, event.button.y);
            if (event.type == SDL_MOUSEBUTTONDOWN) {
                feed_.PointerDown(windowPointToScreen(event.button.x, event.button.y));
            } else {
                feed_.PointerUp(windowPointToScreen(event.button.x, event.button.y));
            }
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID && !fingerDown_) {
                mouseSeenAt(event.motion.x, event.motion.y);
                feed_.PointerMove(windowPointToScreen(event.motion.x, event.motion.y));
            }
            break;
        // Only the first finger is the pointer; others touching meanwhile are ignored.
        case SDL_FINGERDOWN:
            if (!fingerDown_) {
                mouseIsPointer_ = false;  // the pointer is a finger now, not the mouse
                fingerDown_ = true;
                fingerId_ = event.tfinger.fingerId;
                feed_.PointerDown(fingerToScreen(event.tfinger.x, event.tfinger.y),
                                  PointerKind::Touch);
            }
            break;
        case SDL_FINGERMOTION:
            if (fingerDown_ && event.tfinger.fingerId == fingerId_) {
                feed_.PointerMove(fingerToScreen(event.tfinger.x, event.tfinger.y),
                                  PointerKind::Touch);
            }
            break;
        case SDL_FINGERUP:
            if (fingerDown_ && event.tfinger.fingerId == fingerId_) {
                fingerDown_ = false;
                feed_.PointerUp(fingerToScreen(event.tfinger.x, event.tfinger.y),
                                PointerKind::Touch);
            }
            break;
        case SDL_CONTROLLERDEVICEADDED:
            openController(event.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            closeController(event.cdevice.which);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (const std::optional<Key> key = padKey(event.cbutton.button)) {
                feed_.SetKey(*key, event.type == SDL_CONTROLLERBUTTONDOWN);
            }
            break;
        case SDL_CONTROLLERAXISMOTION:
            stickMoved(event.caxis.axis, event.caxis.value);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // The phone's back button is Escape too.
            if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK) {
                if (event.type == SDL_KEYDOWN) {
                    if (event.key.repeat != 0) {
                        break;
                    }
                    escapeWentDown_ = true;
                    escapeReleasePending_ = false;
                    feed_.SetKey(Key::Escape, true);
                } else if (escapeWentDown_) {
                    escapeReleasePending_ = true;  // let the coming frame see it held first
                } else {
                    feed_.SetKey(Key::Escape, false);
                }
            } else if (const std::optional<Key> key = gameKey(event.key.keysym.sym)) {
                if (event.type == SDL_KEYUP) {
                    feed_.SetKey(*key, false);
                } else if (event.key.repeat == 0) {
                    feed_.SetKey(*key, true);
                } else if (repeats(*key)) {
                    feed_.RepeatKey(*key);
                }
            }
            break;
        default:
            break;
    }
}

}  // namespace platform
