#pragma once
// The element part of buttons and list controls: a command to send, a
// state (0: unchecked or nothing chosen; else the check state or the chosen
// index) and, with kStyleBoolean, a value that is "1" or empty.
#include "registration/elements/PmWind.h"

class PmControl : public PmWind {
public:
    PmControl() = default;
    explicit PmControl(PmWind* owner) : PmWind(owner) {}

    // 0 for a null text (nothing set); else SetState of its decimal number.
    virtual int SetStateFromText(const WCHAR* text);
    // SendCommand(kCommandStateChanged, state), then stores it.
    virtual int SetState(int state);
    // The state, also written as "%d" into buffer when given.
    virtual int GetState(WCHAR* buffer);
    virtual void SetLinkedElement(PmWind* element) { m_linked = element; }
    virtual int SetCommand(int command);
    virtual int GetCommand() const { return m_command; }

    // kStyleBoolean: SetState(1) for a text starting with '1' or 'T', else 0.
    void SetValue(const WCHAR* text) override;
    WCHAR* GetValueAndSecond(WCHAR* value, int capacity, WCHAR** second, int secondCapacity) override;
    WCHAR* GetValue(WCHAR* buffer, int capacity) override;

private:
    bool ReportsEmpty() const { return m_state == 0 && (GetStyle() & kStyleBoolean); }
    PmWind* m_linked = nullptr;
    int m_command = 0;
    int m_state = 0;
};
