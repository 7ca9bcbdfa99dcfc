#pragma once
// A growable array of bytes.
#include <vector>

#include "platform/afx/CObject.h"

class CByteArray : public CObject {
public:
    INT_PTR GetSize() const { return static_cast<INT_PTR>(m_bytes.size()); }
    INT_PTR GetCount() const { return GetSize(); }
    BOOL IsEmpty() const { return m_bytes.empty(); }
    // New bytes are zero; growBy is accepted for the interface only.
    void SetSize(INT_PTR size, INT_PTR growBy = -1) {
        (void)growBy;
        m_bytes.resize(size > 0 ? static_cast<size_t>(size) : 0);
    }
    // index must be inside the array.
    BYTE GetAt(INT_PTR index) const { return m_bytes.at(static_cast<size_t>(index)); }
    void SetAt(INT_PTR index, BYTE value) { m_bytes.at(static_cast<size_t>(index)) = value; }
    BYTE& operator[](INT_PTR index) { return m_bytes.at(static_cast<size_t>(index)); }
    BYTE operator[](INT_PTR index) const { return GetAt(index); }
    // The index of the new byte.
    INT_PTR Add(BYTE value) {
        m_bytes.push_back(value);
        return GetSize() - 1;
    }
    INT_PTR Append(const CByteArray& other) {
        const INT_PTR first = GetSize();
        m_bytes.insert(m_bytes.end(), other.m_bytes.begin(), other.m_bytes.end());
        return first;
    }
    void Copy(const CByteArray& other) { m_bytes = other.m_bytes; }
    void RemoveAll() { m_bytes.clear(); }
    BYTE* GetData() { return m_bytes.empty() ? nullptr : m_bytes.data(); }
    const BYTE* GetData() const { return m_bytes.empty() ? nullptr : m_bytes.data(); }

private:
    std::vector<BYTE> m_bytes;
};
