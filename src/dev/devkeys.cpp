/*
 * Maps a key press to a command through two tables: the Ctrl table is asked first, and whatever it
 * leaves as None falls through to the plain one. The session keeps a command as held only when
 * repeats accepts it, and then applies it again while the key stays down.
 */
#include "dev/devkeys.h"

namespace {

DevCommand withCtrl(Key key, Modifiers modifiers, bool selection)
{
    switch (key) {
    case Key::Left:
        // Shift is not looked at for the arrows: the session reads it when it applies the command.
        return selection ? DevCommand::StartEarlier : DevCommand::None;
    case Key::Right:
        return selection ? DevCommand::StartLater : DevCommand::None;
    case Key::Down:
        return selection ? DevCommand::Shorter : DevCommand::None;
    case Key::Up:
        return selection ? DevCommand::Longer : DevCommand::None;
    case Key::Z:
        return modifiers.shift ? DevCommand::Redo : DevCommand::Undo;
    case Key::Y:
        return DevCommand::Redo;
    default:
        return DevCommand::None;
    }
}

}  // namespace

DevCommand devCommandOf(Key key, Modifiers modifiers, bool selection)
{
    // Ctrl+Left with no scene selected gets None here and so seeks back below; Ctrl+S likewise
    // gives OfferScript.
    if (modifiers.ctrl)
        if (const DevCommand command = withCtrl(key, modifiers, selection); command != DevCommand::None)
            return command;
    switch (key) {
    case Key::Escape:
        return DevCommand::Quit;
    case Key::Space:
        return DevCommand::TogglePause;
    case Key::Left:
        return modifiers.shift ? DevCommand::SeekBackLong : DevCommand::SeekBack;
    case Key::Right:
        return modifiers.shift ? DevCommand::SeekForwardLong : DevCommand::SeekForward;
    case Key::Home:
        return DevCommand::Rewind;
    case Key::Comma:
        return DevCommand::StepBack;
    case Key::Period:
        return DevCommand::StepForward;
    case Key::LeftBracket:
        return DevCommand::SetLoopStart;
    case Key::RightBracket:
        return DevCommand::SetLoopEnd;
    case Key::L:
        return DevCommand::ToggleLoop;
    case Key::I:
        return DevCommand::Inspect;
    case Key::T:
        return DevCommand::ToggleStrip;
    case Key::P:
        return DevCommand::Shot;
    case Key::R:
        return DevCommand::Reload;
    case Key::S:
        return DevCommand::OfferScript;
    default:
        return DevCommand::None;
    }
}

// The session repeats a command without its modifiers. The long seeks can repeat because Shift is
// already part of the command; a scene edit listed here would lose its Shift after the first
// press.
bool repeats(DevCommand command)
{
    switch (command) {
    case DevCommand::SeekBack:
    case DevCommand::SeekForward:
    case DevCommand::SeekBackLong:
    case DevCommand::SeekForwardLong:
    case DevCommand::StepBack:
    case DevCommand::StepForward:
        return true;
    default:
        return false;
    }
}
