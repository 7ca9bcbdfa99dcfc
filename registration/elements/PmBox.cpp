#include "registration/elements/PmBox.h"

#include "registration/elements/ElementRect.h"
#include "registration/script/ScriptReader.h"

PmBox::PmBox(PmStrStream& stream, PmWind* owner) : PmWind(owner) {
    SetTag(ReadTag(stream));
    RECT rect = ReadElementRect(stream, 1);
    ScaleToScreen(rect);
    long style = 0;
    ReadNumber(stream, style, true);
    SkipBlanks(stream);
    PmString text = UnescapeText(ReadTrimmedLine(stream, 512));
    if (text.GetAt(0) == u'_') text.Empty();
    if (Create(text.c_str(), WS_CHILD | WS_VISIBLE | BS_GROUPBOX, rect, owner != nullptr ? owner->GetWindow() : nullptr,
               9876))
        SetWindow(this);
    AddStyle(static_cast<unsigned>(style));
}

PmBox::~PmBox() {
    if (m_hWnd != nullptr) DestroyWindow();
}
