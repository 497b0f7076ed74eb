#include "dev/devkeys.h"

DevCommand devCommandOf(Key key, Modifiers modifiers)
{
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
    default:
        return DevCommand::None;
    }
}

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
