#include "registration/elements/PmControl.h"

#include "platform/system/WinString.h"

int PmControl::SetStateFromText(const WCHAR* text) {
    if (text == nullptr) return 0;
    return SetState(static_cast<int>(wcstol(text, nullptr, 10)));
}

int PmControl::SetState(int state) {
    const int previous = m_state;
    SendCommand(kCommandStateChanged, state);
    m_state = state;
    return previous;
}

int PmControl::GetState(WCHAR* buffer) {
    if (buffer != nullptr) swprintf_s(buffer, 12, u"%d", m_state);
    return m_state;
}

int PmControl::SetCommand(int command) {
    const int previous = m_command;
    m_command = command;
    return previous;
}

void PmControl::SetValue(const WCHAR* text) {
    if (!(GetStyle() & kStyleBoolean)) {
        PmWind::SetValue(text);
        return;
    }
    SetState(text != nullptr && (text[0] == u'1' || text[0] == u'T') ? 1 : 0);
}

WCHAR* PmControl::GetValueAndSecond(WCHAR* value, int capacity, WCHAR** second, int secondCapacity) {
    if (capacity > 0) value[0] = 0;
    if (second != nullptr && *second != nullptr && secondCapacity > 0) (*second)[0] = 0;
    if (ReportsEmpty()) {
        WCHAR probe[2];
        if (second != nullptr && *second != nullptr && GetSecondValue(probe, 2) == nullptr) *second = nullptr;
        return value;
    }
    PmWind::GetValue(value, capacity);
    WCHAR* secondBuffer = second != nullptr ? *second : nullptr;
    if (secondBuffer != nullptr && GetSecondValue(secondBuffer, secondCapacity) == nullptr) *second = nullptr;
    return value;
}

WCHAR* PmControl::GetValue(WCHAR* buffer, int capacity) {
    if (ReportsEmpty()) {
        if (capacity > 0) buffer[0] = 0;
        return buffer;
    }
    return PmWind::GetValue(buffer, capacity);
}
