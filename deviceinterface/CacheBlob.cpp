#include "deviceinterface/CacheBlob.h"
#include <vector>

void CacheBlobWriter::PutInt(INT32 value) {
    const UINT32 bits = static_cast<UINT32>(value);
    for (int shift = 0; shift < 32; shift += 8) m_out.push_back(static_cast<unsigned char>(bits >> shift));
}

bool CacheBlobWriter::PutText(const CZString& text) {
    const size_t bytes = static_cast<size_t>(text.GetLength()) * 2;
    if (bytes > 0xFFFF) return false;
    m_out.push_back(static_cast<unsigned char>(bytes));
    m_out.push_back(static_cast<unsigned char>(bytes >> 8));
    for (int i = 0; i < text.GetLength(); ++i) {
        const unsigned unit = text.c_str()[i];
        m_out.push_back(static_cast<unsigned char>(unit));
        m_out.push_back(static_cast<unsigned char>(unit >> 8));
    }
    return true;
}

bool CacheBlobReader::GetInt(INT32& value) {
    if (Remaining() < 4) return false;
    UINT32 bits = 0;
    for (int i = 0; i < 4; ++i) bits |= static_cast<UINT32>(m_blob[m_position + i]) << (8 * i);
    m_position += 4;
    value = static_cast<INT32>(bits);
    return true;
}

bool CacheBlobReader::GetCount(UINT32& count, size_t minimumEntryBytes) {
    INT32 value = 0;
    if (!GetInt(value)) return false;
    count = static_cast<UINT32>(value);
    if (minimumEntryBytes == 0) return true;
    return count <= Remaining() / minimumEntryBytes;
}

bool CacheBlobReader::GetText(CZString& text) {
    if (Remaining() < 2) return false;
    const size_t bytes = static_cast<size_t>(m_blob[m_position]) | (static_cast<size_t>(m_blob[m_position + 1]) << 8);
    if (bytes % 2 != 0 || bytes > Remaining() - 2) return false;
    m_position += 2;
    std::vector<WCHAR> units(bytes / 2);
    for (size_t i = 0; i < units.size(); ++i) {
        units[i] = static_cast<WCHAR>(m_blob[m_position + 2 * i] | (m_blob[m_position + 2 * i + 1] << 8));
    }
    m_position += bytes;
    text = units.empty() ? CZString() : CZString(units.data(), static_cast<int>(units.size()));
    return true;
}
