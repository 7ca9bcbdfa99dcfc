#pragma once
// Sinks for progress texts and traces: the common write, pacing and replace
// rules, and a sink showing the latest text in a dialog's control and one
// appending to a file. Waits and stamps read the process clock.
#include "platform/system/WinTypes.h"
#include "registration/script/PmString.h"

class Displayer {
public:
    Displayer() = default;
    Displayer(const Displayer&) = delete;
    Displayer& operator=(const Displayer&) = delete;
    virtual ~Displayer() = default;

    virtual void Clear() = 0;
    // Nothing when disabled. With a delay, waits until delay tenths of a
    // second have passed since the last write ended; in replace mode clears
    // the sink first and adds no line end.
    virtual void Write(const WCHAR* text, int length, bool endLine);
    virtual void WriteString(const PmString& text, bool endLine) { Write(text.c_str(), text.GetLength(), endLine); }
    virtual void WriteText(const WCHAR* text, bool endLine);
    // Straight to the sink, whatever the enabled flag, delay and mode.
    virtual void WriteChar(WCHAR c) { WriteRaw(&c, 1); }
    // In decimal, ending the line.
    virtual void WriteNumber(LONG number, LONG unused);
    virtual bool SetReplaceMode(bool replace);
    virtual bool SetEnabled(bool enabled);
    // The system's text for the thread's last error, ending the line; the
    // code is returned.
    virtual DWORD WriteLastError();
    virtual short SetDelay(short tenths);
    virtual void WriteRaw(const WCHAR* text, int length) = 0;

    bool IsEnabled() const { return m_enabled; }
    bool IsReplaceMode() const { return m_replaceMode; }

private:
    bool m_enabled = true;
    bool m_replaceMode = false;
    short m_delay = 0;
    bool m_wrote = false;
    LONG m_lastWrite = 0;
};

// Shows the text in a dialog's control: every raw write replaces the text.
class DialogStaticDisplayer : public Displayer {
public:
    DialogStaticDisplayer(HWND dialog, int controlId) : m_controlId(controlId), m_dialog(dialog) {}
    void Clear() override;
    void WriteRaw(const WCHAR* text, int length) override;

private:
    HWND Target() const;
    int m_controlId;
    HWND m_dialog;
};

// Appends UTF-16LE (no byte-order mark) to a file through the platform's
// file calls (Windows-form paths), each write going straight to the file.
class FileDisplayer : public Displayer {
public:
    FileDisplayer() = default;
    ~FileDisplayer() override;
    void Clear() override {}
    void WriteRaw(const WCHAR* text, int length) override;
    // Closes the open file, then creates or truncates path (ANSI); the file's
    // handle, or null on failure.
    virtual HANDLE Open(const char* path);

private:
    void Close();
    HANDLE m_file = nullptr;
};

// Appends to an edit control: the dialog's child of the control id when
// both are set, else the window; with neither the text is discarded. The
// application's trace sink is one with no window.
class TextDisplayer : public Displayer {
public:
    TextDisplayer() = default;
    void Clear() override;
    void WriteRaw(const WCHAR* text, int length) override;
    virtual void SetDialogControl(HWND dialog, WORD controlId);
    virtual void SetWindow(HWND window) { m_window = window; }
    virtual HWND GetWindow() const { return m_window; }
    // Called with 1000 before every append; nothing here.
    virtual void PrepareAppend(int) {}

private:
    HWND Target() const;
    HWND m_window = nullptr;
    HWND m_dialog = nullptr;
    WORD m_controlId = 0;
};

// The process-wide trace sink, made and deleted by the application; null
// outside it.
extern TextDisplayer* gTraceDisplayer;
