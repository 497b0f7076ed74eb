/*
 * Turns one SDL event into one command: quit and expose events are settled first, and only a key
 * press reaches the key table, so releases give None.
 */
#include "dev/devkeys.h"

namespace {

DevCommand keyCommand(SDLKey key, bool shift)
{
    switch (key) {
    case SDLK_ESCAPE:
        return DevCommand::Quit;
    case SDLK_SPACE:
        return DevCommand::TogglePause;
    case SDLK_LEFT:
        // Shift matters for the two arrows only; the other keys give the same command with or
        // without it.
        return shift ? DevCommand::SeekBackLong : DevCommand::SeekBack;
    case SDLK_RIGHT:
        return shift ? DevCommand::SeekForwardLong : DevCommand::SeekForward;
    case SDLK_HOME:
        return DevCommand::Rewind;
    case SDLK_COMMA:
        return DevCommand::StepBack;
    case SDLK_PERIOD:
        return DevCommand::StepForward;
    case SDLK_LEFTBRACKET:
        return DevCommand::SetLoopStart;
    case SDLK_RIGHTBRACKET:
        return DevCommand::SetLoopEnd;
    case SDLK_l:
        return DevCommand::ToggleLoop;
    case SDLK_i:
        return DevCommand::Inspect;
    case SDLK_t:
        return DevCommand::ToggleStrip;
    case SDLK_p:
        return DevCommand::Shot;
    case SDLK_r:
        return DevCommand::Reload;
    default:
        return DevCommand::None;
    }
}

}  // namespace

DevCommand devCommandOf(const SDL_Event& event)
{
    if (event.type == SDL_QUIT)
        return DevCommand::Quit;
    if (event.type == SDL_VIDEOEXPOSE)
        return DevCommand::Redraw;
    // SDL_Event is a union, so its key part may be read only once the type is known.
    if (event.type != SDL_KEYDOWN)
        return DevCommand::None;
    // KMOD_SHIFT holds the bits of both Shift keys, so either one is enough.
    return keyCommand(event.key.keysym.sym, (event.key.keysym.mod & KMOD_SHIFT) != 0);
}
