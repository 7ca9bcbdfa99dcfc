#include "registration/elements/PmDibWind.h"

#include <vector>

#include "platform/files/WinFile.h"
#include "registration/probes/AccessibilitySettings.h"
#include "registration/channels/Displayer.h"
#include "registration/elements/ElementRect.h"
#include "registration/elements/TextSubstitution.h"
#include "registration/script/ScriptReader.h"

PmDibWind::PmDibWind(PmStrStream& stream, PmWind* owner) : PmWind(owner) {
    SetTag(ReadTag(stream));
    long x = 0, y = 0, style = 0;
    ReadNumber(stream, x);
    ReadNumber(stream, y);
    ReadNumber(stream, style, true);
    const PmString name = ReadWord(stream);
    PmString text;
    if (stream.Previous() == u' ') text = ReadWord(stream);  // the name ended at a blank
    AddStyle(static_cast<unsigned>(style));
    bool loaded = false;
    if (name.Left(5).CompareNoCase(u"file:") == 0) {
        // The path may name fields and application values ("<FDIR>\\logo.bmp").
        PmString path = name.Mid(5);
        if (auto* wizard = dynamic_cast<TextSubstitution*>(FindRoot(owner))) path = wizard->SubstituteText(path, false);
        loaded = LoadFile(path);
    } else {
        loaded = GetDib().LoadNamed(name.c_str());
    }
    if (!loaded && gTraceDisplayer != nullptr) {
        PmString line;
        line.Format(u"Unable to read bitmap resource %s.  Missing graphic?", name.c_str());
        gTraceDisplayer->WriteString(line, true);
    }
    const int width = loaded ? GetDib().Width() : 0, height = loaded ? GetDib().Height() : 0;
    m_scriptRect = RECT{static_cast<LONG>(x), static_cast<LONG>(y), static_cast<LONG>(x + width),
                        static_cast<LONG>(y + height)};
    if (Create(WS_CHILD | WS_VISIBLE | WS_DISABLED, m_scriptRect, owner != nullptr ? owner->GetWindow() : nullptr,
               333))
        SetWindow(this);
    if (GetStyle() & kBackgroundPalette) SetBackground(true);
    SetText(text.c_str());
    Refresh();
}

PmDibWind::~PmDibWind() {
    if (m_hWnd != nullptr) DestroyWindow();
}

bool PmDibWind::LoadFile(const PmString& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const DWORD size = GetFileSize(file, nullptr);
    std::vector<BYTE> bytes;
    DWORD read = 0;
    if (size != INVALID_FILE_SIZE && size <= kMaxFileBytes) {
        bytes.resize(size);
        if (size == 0 || !ReadFile(file, bytes.data(), size, &read, nullptr)) read = 0;
    }
    CloseHandle(file);
    return read > 0 && GetDib().LoadFromFileImage(bytes.data(), read);
}

void PmDibWind::Refresh() {
    RECT rect = m_scriptRect;
    ScaleToScreen(rect);
    if ((GetStyle() & kVanishesInContrast) && AccessibilitySettings::Get().InContrastMode()) {
        rect.right = rect.left;
        rect.bottom = rect.top;
    }
    SetRect(rect);
    PmWind::Refresh();
}
