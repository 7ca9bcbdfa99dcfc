#include "utilities/utilitiesdll/library/DriverVersion.h"

#include "utilities/ground/ThrowSupport.h"

DriverVersion::DriverVersion(LONG mostSignificant, LONG leastSignificant)
    : m_words{HIWORD(static_cast<DWORD>(mostSignificant)), LOWORD(static_cast<DWORD>(mostSignificant)),
              HIWORD(static_cast<DWORD>(leastSignificant)), LOWORD(static_cast<DWORD>(leastSignificant))} {}

void DriverVersion::GetWordComponents(WORD& w0, WORD& w1, WORD& w2, WORD& w3) const {
    w0 = m_words[0];
    w1 = m_words[1];
    w2 = m_words[2];
    w3 = m_words[3];
}

void DriverVersion::GetLongComponents(LONG& mostSignificant, LONG& leastSignificant) const {
    mostSignificant = static_cast<LONG>((static_cast<DWORD>(m_words[0]) << 16) | m_words[1]);
    leastSignificant = static_cast<LONG>((static_cast<DWORD>(m_words[2]) << 16) | m_words[3]);
}

bool DriverVersion::operator==(const DriverVersion& other) const {
    for (int i = 0; i < 4; ++i) {
        if (m_words[i] != other.m_words[i]) return false;
    }
    return true;
}

bool DriverVersion::operator<(const DriverVersion& other) const {
    for (int i = 0; i < 4; ++i) {
        if (m_words[i] != other.m_words[i]) return m_words[i] < other.m_words[i];
    }
    return false;
}

CZString DriverVersion::GetVersionDisplayString() const {
    CZString text;
    text.Format(u"%ld.%ld.%ld.%ld.%ld.%ld.%ld", static_cast<LONG>(m_words[0] / 1000), static_cast<LONG>(m_words[0] % 1000),
                static_cast<LONG>(m_words[1] / 100), static_cast<LONG>(m_words[1] % 100),
                static_cast<LONG>(m_words[2] / 100), static_cast<LONG>(m_words[2] % 100),
                static_cast<LONG>(m_words[3] / 100));
    return text;
}

CZString DriverVersion::GetDumpDisplayString() const {
    CZString text;
    LONG w0 = m_words[0], w1 = m_words[1], w2 = m_words[2], w3 = m_words[3];
    text.Format(u"%s [%ld, %ld, %ld, %ld (0x%lx, 0x%lx, 0x%lx, 0x%lx)]", GetVersionDisplayString().c_str(), w0, w1,
                w2, w3, w0, w1, w2, w3);
    return text;
}

ByteBuffer DriverVersion::GetVersionAsByteBuffer() const {
    ByteBuffer bytes;
    for (WORD word : m_words) bytes.append(ByteBuffer::createFromWordValue(word));
    return bytes;
}

DriverVersion DriverVersion::WalkBufferToGetDriverVersion(unsigned char*& cursor, unsigned int& remaining) {
    if (remaining < 8) ZLR_THROW_EMPTY(ExceptionNotEnoughBytesForDesiredDataType);
    DriverVersion version;
    for (WORD& word : version.m_words) word = ByteBuffer::WalkBufferToGetWord(cursor, remaining);
    return version;
}

static_assert(KQ_VERSION_MAJOR <= 0xFFFF && KQ_VERSION_MINOR <= 0xFFFF && KQ_VERSION_PATCH <= 0xFFFF &&
                  KQ_VERSION_TWEAK <= 0xFFFF,
              "each part of the project version is one 16-bit word of the driver version");
const DriverVersion gkoCurrentBuildDriverVersion(KQ_VERSION_MAJOR, KQ_VERSION_MINOR, KQ_VERSION_PATCH,
                                                 KQ_VERSION_TWEAK);
