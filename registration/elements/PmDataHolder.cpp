#include "registration/elements/PmDataHolder.h"

#include "registration/script/ScriptReader.h"

PmDataHolder::PmDataHolder(PmStrStream& stream, PmWind* owner) : PmWind(owner) {
    SetTag(ReadTag(stream));
    SkipBlanks(stream);
    m_value = ReadTrimmedLine(stream, 256);
    if (m_value == u"_") m_value.Empty();
}

WCHAR* PmDataHolder::GetValue(WCHAR* buffer, int capacity) {
    if (capacity <= 0) return buffer;
    int i = 0;
    for (; i < capacity - 1 && i < m_value.GetLength(); ++i) buffer[i] = m_value.GetAt(i);
    buffer[i] = 0;
    return buffer;
}
