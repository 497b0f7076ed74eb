// SDL 1.2's events as values. The browser's SDL speaks the same API, so one
// translation serves both platforms.
#include "platform/inputevent.h"

#include "base/stopsignal.h"

#include <SDL.h>

#include <set>

namespace {

// Keys down now: the system's own repeat of a held key is dropped, so that
// a key comes once on every platform and dev mode decides what repeats.
std::set<int>& heldKeys()
{
    // Holds SDL's own codes rather than Key values: many keys translate to Key::Other, and holding
    // one of them would otherwise hide a press of another.
    static std::set<int> held;
    return held;
}

// The browser's SDL gives its key codes and modifiers in wider types.
Key keyOf(int sym)
{
    // Relies on the letters being consecutive and in the same order in both enums: SDLK_c is 2
    // past SDLK_a, so it becomes Key::A + 2, which is Key::C.
    if (sym >= SDLK_a && sym <= SDLK_z)
        return static_cast<Key>(static_cast<int>(Key::A) + (sym - SDLK_a));
    switch (sym) {
    case SDLK_ESCAPE:
        return Key::Escape;
    case SDLK_SPACE:
        return Key::Space;
    case SDLK_LEFT:
        return Key::Left;
    case SDLK_RIGHT:
        return Key::Right;
    case SDLK_UP:
        return Key::Up;
    case SDLK_DOWN:
        return Key::Down;
    case SDLK_HOME:
        return Key::Home;
    case SDLK_COMMA:
        return Key::Comma;
    case SDLK_PERIOD:
        return Key::Period;
    case SDLK_LEFTBRACKET:
        return Key::LeftBracket;
    case SDLK_RIGHTBRACKET:
        return Key::RightBracket;
    default:
        return Key::Other;
    }
}

Modifiers modifiersOf(unsigned mod)
{
    return {(mod & KMOD_SHIFT) != 0, (mod & KMOD_CTRL) != 0};
}

std::optional<InputEvent> keyEvent(const SDL_KeyboardEvent& key)
{
    InputEvent event;
    const bool down = key.type == SDL_KEYDOWN;
    // insert() reports false when the code is already in the set, which marks a repeat of a held
    // key.
    if (down && !heldKeys().insert(key.keysym.sym).second)
        return std::nullopt;
    // A release is passed on even if its press is not in the set, as after a loss of focus.
    if (!down)
        heldKeys().erase(key.keysym.sym);
    event.kind = down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
    event.key = keyOf(key.keysym.sym);
    event.modifiers = modifiersOf(key.keysym.mod);
    return event;
}

// SDL 1.2 gives the wheel as buttons 4 and 5, pressed and let go at once.
std::optional<InputEvent> buttonEvent(const SDL_MouseButtonEvent& button)
{
    InputEvent event;
    event.x = button.x;
    event.y = button.y;
    // SDL's mouse events carry no modifiers, so the keyboard's present state is asked instead.
    event.modifiers = modifiersOf(SDL_GetModState());
    const bool down = button.type == SDL_MOUSEBUTTONDOWN;
    if (button.button == SDL_BUTTON_WHEELUP || button.button == SDL_BUTTON_WHEELDOWN) {
        // The release is dropped, so that one notch of the wheel gives one event.
        if (!down)
            return std::nullopt;
        event.kind = InputEvent::Kind::Wheel;
        event.steps = button.button == SDL_BUTTON_WHEELUP ? 1 : -1;
        return event;
    }
    event.kind = down ? InputEvent::Kind::ButtonDown : InputEvent::Kind::ButtonUp;
    switch (button.button) {
    case SDL_BUTTON_LEFT:
        event.button = MouseButton::Left;
        break;
    case SDL_BUTTON_MIDDLE:
        event.button = MouseButton::Middle;
        break;
    case SDL_BUTTON_RIGHT:
        event.button = MouseButton::Right;
        break;
    default:
        return std::nullopt;
    }
    return event;
}

// An empty result means that this event is of no interest, not that the queue is empty.
std::optional<InputEvent> translated(const SDL_Event& sdl)
{
    InputEvent event;
    switch (sdl.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        return keyEvent(sdl.key);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        return buttonEvent(sdl.button);
    case SDL_MOUSEMOTION:
        event.kind = InputEvent::Kind::Motion;
        event.x = sdl.motion.x;
        event.y = sdl.motion.y;
        event.modifiers = modifiersOf(SDL_GetModState());
        return event;
    case SDL_VIDEORESIZE:
        event.kind = InputEvent::Kind::Resize;
        event.width = sdl.resize.w;
        event.height = sdl.resize.h;
        return event;
    case SDL_VIDEOEXPOSE:
        event.kind = InputEvent::Kind::Expose;
        return event;
    case SDL_ACTIVEEVENT:
        // Only losing the keyboard focus counts; gaining it, or the pointer leaving the window, is
        // dropped.
        if (sdl.active.gain || (sdl.active.state & SDL_APPINPUTFOCUS) == 0)
            return std::nullopt;
        // A key let go while another window has the focus may send no release here. Left in the
        // set, its next press would be taken for a repeat and lost.
        heldKeys().clear();
        event.kind = InputEvent::Kind::FocusLost;
        return event;
    case SDL_QUIT:
        event.kind = InputEvent::Kind::Quit;
        return event;
    default:
        return std::nullopt;
    }
}

}  // namespace

std::optional<InputEvent> nextInputEvent()
{
    // Asked on every call, before the queue: while the request stands, each call returns Quit and
    // the waiting events stay unread.
    if (stopRequested()) {
        InputEvent quit;
        quit.kind = InputEvent::Kind::Quit;
        return quit;
    }
    SDL_Event sdl;
    // Goes on past events that translate to nothing, because returning at the first of them would
    // tell the caller that no event is waiting while later ones still are.
    while (SDL_PollEvent(&sdl))
        if (std::optional<InputEvent> event = translated(sdl))
            return event;
    return std::nullopt;
}

uint32_t tickCount()
{
    return SDL_GetTicks();
}

void waitMs(uint32_t ms)
{
    // SDL may wait longer than asked, so elapsed time has to be read from tickCount().
    SDL_Delay(ms);
}
