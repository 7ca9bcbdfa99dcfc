#include "registration/channels/Displayer.h"

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "platform/windows/WinDialog.h"
#include "platform/system/WinError.h"
#include "platform/files/WinFile.h"
#include "platform/system/WinFormatMessage.h"
#include "platform/system/WinString.h"
#include "platform/process/WinThread.h"
#include "platform/system/WinTime.h"
#include "platform/windows/WinUser.h"
#include "registration/record/TextConversion.h"

void Displayer::Write(const WCHAR* text, int length, bool endLine) {
    if (!m_enabled) return;
    if (m_delay > 0 && m_wrote) {
        const LONG due = m_lastWrite + m_delay * 100;
        while (ProcessClock() < due) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (m_replaceMode) Clear();
    WriteRaw(text, length);
    if (endLine && !m_replaceMode) WriteRaw(u"\r\n", 2);
    m_lastWrite = ProcessClock();
    m_wrote = true;
}

void Displayer::WriteText(const WCHAR* text, bool endLine) {
    Write(text, text ? static_cast<int>(wcslen(text)) : 0, endLine);
}

void Displayer::WriteNumber(LONG number, LONG) {
    WCHAR text[64];
    _snwprintf(text, 64, u"%ld", number);
    WriteText(text, true);
}

bool Displayer::SetReplaceMode(bool replace) {
    const bool previous = m_replaceMode;
    m_replaceMode = replace;
    return previous;
}

bool Displayer::SetEnabled(bool enabled) {
    const bool previous = m_enabled;
    m_enabled = enabled;
    return previous;
}

DWORD Displayer::WriteLastError() {
    const DWORD code = GetLastError();
    WCHAR* message = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, code, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<LPWSTR>(&message),
                       0, nullptr);
    if (length > 0 && message) WriteText(message, true);
    if (message) LocalFree(message);
    return code;
}

short Displayer::SetDelay(short tenths) {
    const short previous = m_delay;
    m_delay = tenths;
    return previous;
}

HWND DialogStaticDisplayer::Target() const {
    if (m_controlId == 0 || !m_dialog) return nullptr;
    return GetDlgItem(m_dialog, m_controlId);
}

void DialogStaticDisplayer::Clear() {
    if (HWND target = Target()) SetWindowTextW(target, u"");
}

void DialogStaticDisplayer::WriteRaw(const WCHAR* text, int length) {
    HWND target = Target();
    if (!target) return;
    SetWindowTextW(target, PmString(text, length).c_str());
}

FileDisplayer::~FileDisplayer() { Close(); }

void FileDisplayer::Close() {
    if (m_file) CloseHandle(m_file);
    m_file = nullptr;
}

HANDLE FileDisplayer::Open(const char* path) {
    Close();
    if (!path) return nullptr;
    std::unique_ptr<WCHAR[]> widePath(AnsiToWide(path));
    HANDLE file = CreateFileW(widePath.get(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) m_file = file;
    return m_file;
}

void FileDisplayer::WriteRaw(const WCHAR* text, int length) {
    if (!m_file || !text || length <= 0) return;
    std::vector<unsigned char> bytes;
    bytes.reserve(static_cast<size_t>(length) * 2);
    for (int i = 0; i < length; ++i) {
        bytes.push_back(static_cast<unsigned char>(text[i] & 0xFF));
        bytes.push_back(static_cast<unsigned char>(text[i] >> 8));
    }
    DWORD written = 0;
    WriteFile(m_file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

TextDisplayer* gTraceDisplayer = nullptr;

HWND TextDisplayer::Target() const {
    if (m_dialog != nullptr && m_controlId != 0) return GetDlgItem(m_dialog, m_controlId);
    return m_window;
}

void TextDisplayer::SetDialogControl(HWND dialog, WORD controlId) {
    m_dialog = dialog;
    m_controlId = controlId;
}

void TextDisplayer::Clear() {
    if (!IsEnabled()) return;
    if (HWND target = Target()) SetWindowTextW(target, u"");
}

void TextDisplayer::WriteRaw(const WCHAR* text, int length) {
    if (text == nullptr || length <= 0 || !IsEnabled()) return;
    HWND target = Target();
    if (target == nullptr) return;
    PrepareAppend(1000);
    const std::u16string characters(text, static_cast<size_t>(length));
    SendMessageW(target, EM_SETSEL, 32000, 32000);
    SendMessageW(target, EM_SCROLLCARET, 0, 0);
    SendMessageW(target, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(characters.c_str()));
    SendMessageW(target, EM_SETSEL, 32000, 32000);
    SendMessageW(target, EM_SCROLLCARET, 0, 0);
}
