// The United States keyboard layout.
#include "platform/src/windows/KeyboardLayout.h"
#include "platform/windows/WinInput.h"

namespace kqplatform::wm {
namespace {

// Converts between virtual keys, characters and scan codes for one fixed layout, working only from
// constant tables and arithmetic, so callers pass the modifier state in. CharacterOfKey and
// KeyOfCharacter read the same sign and digit tables in opposite directions, so a change to a
// table moves both together. Letters are computed from their distance to 'A', while ScanCodeOfKey
// uses tables of its own.
struct SignKey {
    UINT key;
    WCHAR plain;
    WCHAR shifted;
};

constexpr SignKey kSigns[] = {
    {VK_OEM_1, u';', u':'},     {VK_OEM_PLUS, u'=', u'+'},   {VK_OEM_COMMA, u',', u'<'},
    {VK_OEM_MINUS, u'-', u'_'}, {VK_OEM_PERIOD, u'.', u'>'}, {VK_OEM_2, u'/', u'?'},
    {VK_OEM_3, u'`', u'~'},     {VK_OEM_4, u'[', u'{'},      {VK_OEM_5, u'\\', u'|'},
    {VK_OEM_6, u']', u'}'},     {VK_OEM_7, u'\'', u'"'},     {VK_SPACE, u' ', u' '},
};

// Indexed by the digit: '2' with Shift gives '@'. Loops over it stop at 10, as the eleventh
// element is the terminator and would match character 0.
constexpr char16_t kShiftedDigits[] = u")!@#$%^&*(";

// Ctrl with these signs gives the control characters 27..29.
WCHAR ControlOfSign(UINT key) {
    switch (key) {
    case VK_OEM_4: return 27;
    case VK_OEM_5: return 28;
    case VK_OEM_6: return 29;
    default: return 0;
    }
}

}  // namespace

WCHAR CharacterOfKey(UINT key, bool shift, bool capsLock, bool control) {
    if (key >= 'A' && key <= 'Z') {
        if (control) return static_cast<WCHAR>(key - 'A' + 1);
        // Shift and Caps Lock cancel each other, so both together give a lower-case letter.
        bool upper = shift != capsLock;
        return static_cast<WCHAR>(upper ? key : key - 'A' + 'a');
    }
    switch (key) {
    case VK_BACK: return control ? 127 : VK_BACK;
    case VK_TAB: return control ? 0 : VK_TAB;
    case VK_RETURN: return control ? 10 : VK_RETURN;
    case VK_ESCAPE: return VK_ESCAPE;
    default: break;
    }
    // Decided before the digits and signs below, so Ctrl with a digit gives 0 instead of the
    // digit.
    if (control) return key == VK_SPACE ? u' ' : ControlOfSign(key);
    if (key >= '0' && key <= '9') return shift ? kShiftedDigits[key - '0'] : static_cast<WCHAR>(key);
    for (const SignKey& sign : kSigns) {
        if (sign.key == key) return shift ? sign.shifted : sign.plain;
    }
    return 0;
}

// On false *key is left unwritten, but *shift has already been cleared.
bool KeyOfCharacter(WCHAR character, UINT* key, bool* shift) {
    *shift = false;
    if (character >= u'a' && character <= u'z') {
        *key = character - u'a' + 'A';
        return true;
    }
    if (character >= u'A' && character <= u'Z') {
        *key = character;
        *shift = true;
        return true;
    }
    if (character >= u'0' && character <= u'9') {
        *key = character;
        return true;
    }
    for (UINT digit = 0; digit < 10; ++digit) {
        if (kShiftedDigits[digit] == character) {
            *key = '0' + digit;
            *shift = true;
            return true;
        }
    }
    for (const SignKey& sign : kSigns) {
        if (sign.plain == character || sign.shifted == character) {
            *key = sign.key;
            *shift = sign.plain != character;
            return true;
        }
    }
    switch (character) {
    case u'\r':
    case u'\n': *key = VK_RETURN; return true;
    case u'\t': *key = VK_TAB; return true;
    case u'\b': *key = VK_BACK; return true;
    default: return false;
    }
}

UINT ScanCodeOfKey(UINT key) {
    // Set 1 scan codes of the main block, by row.
    static constexpr struct {
        UINT key;
        UINT scan;
    } kCodes[] = {
        {VK_ESCAPE, 0x01}, {VK_BACK, 0x0E}, {VK_TAB, 0x0F}, {VK_RETURN, 0x1C}, {VK_CONTROL, 0x1D},
        {VK_SHIFT, 0x2A},  {VK_MENU, 0x38}, {VK_SPACE, 0x39}, {VK_CAPITAL, 0x3A}, {VK_F10, 0x44},
        {VK_LEFT, 0x4B},   {VK_RIGHT, 0x4D}, {VK_UP, 0x48},   {VK_DOWN, 0x50},    {VK_DELETE, 0x53},
    };
    static constexpr char kRows[][14] = {"1234567890", "QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
    static constexpr UINT kRowStarts[] = {0x02, 0x10, 0x1E, 0x2C};
    for (const auto& code : kCodes) {
        if (code.key == key) return code.scan;
    }
    for (int row = 0; row < 4; ++row) {
        for (int i = 0; kRows[row][i] != 0; ++i) {
            // Each row's codes run on from its start: 'E' is third in the second row, so 0x10 + 2
            // = 0x12.
            if (static_cast<UINT>(kRows[row][i]) == key) return kRowStarts[row] + static_cast<UINT>(i);
        }
    }
    if (key >= VK_F1 && key <= VK_F10) return 0x3B + (key - VK_F1);
    return 0;
}

}  // namespace kqplatform::wm
