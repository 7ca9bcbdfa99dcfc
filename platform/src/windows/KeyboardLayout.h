#pragma once
// The keyboard layout (United States): which character a key makes, and
// which key presses make a character.
#include "platform/system/WinTypes.h"

namespace kqplatform::wm {

// The character of key with the modifiers as TranslateMessage makes it; 0
// when the key makes none. Ctrl with a letter gives its control character.
WCHAR CharacterOfKey(UINT key, bool shift, bool capsLock, bool control);
// The key and whether Shift is held for character; false when no key of the
// layout makes it.
bool KeyOfCharacter(WCHAR character, UINT* key, bool* shift);
// The scan code of the key in the low byte of bits 16..23 of key messages.
UINT ScanCodeOfKey(UINT key);

}  // namespace kqplatform::wm
