#pragma once
// Keys typed into another program's window as a user types them.

namespace vidmora::test {

// Once the window manager has framed `window` and its program has handled what it asked for so far
// (a window shown at start-up activates itself), activates `window` and, only when it has the
// keyboard and its program has seen that, types `keys` (xdotool's names). False, and no keys typed,
// when the window never gets the keyboard: a key meant for one window must never reach another.
bool PressKeysIn(unsigned long window, const char* keys, int ms = 5000);

}  // namespace vidmora::test
