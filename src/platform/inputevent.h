// The user's input as plain values, for dev mode: the keys, the mouse and
// the window's own events, each handed over once, and the tick count they
// are read against. The translation from SDL's events lives behind this
// header, so that what dev mode makes of them is plain code.
#pragma once

#include <cstdint>
#include <optional>

// The keys that mean something in dev mode; every other key is Other.
enum class Key {
    Other,
    Escape,
    Space,
    Left,
    Right,
    Up,
    Down,
    Home,
    Comma,
    Period,
    LeftBracket,
    RightBracket,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
};

struct Modifiers {
    bool shift = false;
    bool ctrl = false;
};

enum class MouseButton { Left, Middle, Right };

struct InputEvent {
    enum class Kind {
        KeyDown,     // key, modifiers; a key held down comes once, not again and again
        KeyUp,       // key, modifiers
        ButtonDown,  // button, x, y, modifiers
        ButtonUp,    // button, x, y, modifiers
        Motion,      // x, y, modifiers
        Wheel,       // x, y, steps: positive away from the user
        Resize,      // width, height of the window's inside
        Expose,      // the window's pixels were lost
        FocusLost,   // no key counts as held any more
        Quit,        // a close request, or a stop signal
    };
    Kind kind = Kind::Quit;
    Key key = Key::Other;
    Modifiers modifiers;
    MouseButton button = MouseButton::Left;
    int x = 0;  // window pixels from the upper left corner
    int y = 0;
    int steps = 0;
    int width = 0;
    int height = 0;
};

// The next event waiting, without waiting for one; none when there is none.
// A stop signal comes as Quit before any event.
std::optional<InputEvent> nextInputEvent();

// Milliseconds since the platform started, wrapping at 2^32.
uint32_t tickCount();

// Gives the processor away for that long.
void waitMs(uint32_t ms);
