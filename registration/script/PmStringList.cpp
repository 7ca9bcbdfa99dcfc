#include "registration/script/PmStringList.h"

#include "platform/system/WinString.h"
#include "registration/script/PmStrStream.h"
#include "registration/script/ScriptReader.h"
#include "registration/script/PmStringTable.h"

PmStringList::~PmStringList() { RemoveAll(); }

void PmStringList::ReadFromScript(PmStrStream& stream) {
    m_name = ReadWord(stream);
    SkipRestOfLine(stream);
    while (!stream.AtEnd() && stream.Peek() != '>') {
        PmString line = UnescapeText(ReadTrimmedLine(stream, kListLineLimit));
        if (line == u"_") Add(PmString());
        else if (!line.IsEmpty()) Add(line);
    }
}

void PmStringList::Add(const PmString& text) {
    PmString* entry = new PmString(text);
    PmList::Add(&entry);
}

void PmStringList::AddText(const WCHAR* text) {
    if (text && *text) Add(PmString(text));
}

void PmStringList::AddAll(const PmStringList& other) {
    for (int i = 0; i < other.GetCount(); ++i) AddText(other.GetAt(i)->c_str());
}

void PmStringList::AddItems(PmStrStream& stream) {
    SkipBlanks(stream);
    if (stream.Peek() != '(') {
        Add(ResolvedText(ReadWord(stream)));
        return;
    }
    stream.Get();
    for (;;) {
        SkipBlanks(stream);
        if (stream.AtEnd()) return;
        if (stream.Peek() == ')') {
            stream.Get();
            return;
        }
        if (stream.Peek() == ',') {
            stream.Get();
            continue;
        }
        Add(ResolvedText(ReadWord(stream)));
    }
}

PmString* PmStringList::GetAt(int index) const {
    PmString* entry = nullptr;
    return PmList::GetAt(index, &entry) ? entry : nullptr;
}

void PmStringList::CopyAt(int index, WCHAR* buffer, int size) const {
    if (!buffer || size <= 0) return;
    buffer[0] = 0;
    if (const PmString* entry = GetAt(index)) {
        const int count = entry->GetLength() < size - 1 ? entry->GetLength() : size - 1;
        for (int i = 0; i < count; ++i) buffer[i] = entry->GetAt(i);
        buffer[count] = 0;
    }
}

void PmStringList::SetAt(int index, const WCHAR* text) {
    if (PmString* entry = GetAt(index)) *entry = PmString(text);
}

void PmStringList::RemoveAll() {
    for (int i = 0; i < GetCount(); ++i) delete GetAt(i);
    PmList::RemoveAll();
}

void AppendWithSeparator(PmString& text, const WCHAR* addition, WCHAR separator) {
    if (!text.IsEmpty()) text += separator;
    text += addition;
}
