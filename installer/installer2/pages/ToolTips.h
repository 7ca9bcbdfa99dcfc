#pragma once
// ToolTips: the tooltip window of one wizard page and the tools registered
// with it; removing it takes every tool away again.
#include <list>
#include <string>

#include "platform/controls/WinToolTip.h"
#include "platform/system/WinTypes.h"
#include "platform/windows/WinUser.h"

class IToolTips {
public:
    virtual ~IToolTips() = default;
    virtual void AddTool(HWND window, HWND control, const WCHAR* text) = 0;
    virtual void RelayEvent(HWND window, UINT message, WPARAM wParam, LPARAM lParam) = 0;
    virtual void HandleNotify(HWND window, UINT message, WPARAM wParam, NMHDR* notification) = 0;
    virtual void Create(HWND parent, HINSTANCE instance, LPARAM value) = 0;
};

class ToolTips : public IToolTips {
public:
    // The tooltip window (no prefix, always tipping) owned by parent.
    explicit ToolTips(HWND parent);
    // Deletes every tool in order and the tooltip window.
    ~ToolTips() override;
    ToolTips(const ToolTips&) = delete;
    ToolTips& operator=(const ToolTips&) = delete;

    // A centred tool for the control, its tips at most 200 pixels wide.
    void AddTool(HWND window, HWND control, const WCHAR* text) override;
    void RelayEvent(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    // TTN_GETDISPINFOW gets the stored module instance.
    void HandleNotify(HWND window, UINT message, WPARAM wParam, NMHDR* notification) override;
    // A fresh tooltip window with this instance and value.
    void Create(HWND parent, HINSTANCE instance, LPARAM value) override;

    // Registers a copy of the description (its text copied too).
    void Add(const TOOLINFOW& tool);
    HWND Window() const { return m_window; }
    size_t ToolCount() const { return m_tools.size(); }
    // The registered description at index, in order (null outside).
    const TOOLINFOW* ToolAt(size_t index) const;

private:
    struct Record {
        TOOLINFOW tool;
        std::u16string text;
    };
    void CreateWindowFor(HWND parent);
    void RemoveTools();

    LPARAM m_value = 0;
    HINSTANCE m_instance = nullptr;
    HWND m_window = nullptr;
    std::list<Record> m_tools;
    bool m_enabled = true;
};
