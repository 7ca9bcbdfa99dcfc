#include "registration/script/PmList.h"

#include <climits>
#include <cstring>
#include <new>

#include "platform/windows/WinMessageBox.h"

PmList::~PmList() { delete[] m_storage; }

void PmList::Init(int elementSize) {
    m_count = 0;
    m_capacity = 0;
    m_elementSize = elementSize > 0 ? elementSize : 1;
    m_growthStep = 4;
    m_storage = nullptr;
}

void PmList::OutOfMemory() {
    MessageBoxW(nullptr, u"You are out of memory", nullptr, MB_OK);
    throw std::bad_alloc();
}

void PmList::Add(const void* element) { SetAt(m_count, element); }

void* PmList::GetAt(int index, void* out) const {
    if (!out || index < 0 || index >= m_count) return nullptr;
    unsigned char* stored = m_storage + static_cast<size_t>(index) * m_elementSize;
    std::memcpy(out, stored, static_cast<size_t>(m_elementSize));
    return stored;
}

void PmList::SetAt(int index, const void* element) {
    if (!element || index < 0) return;
    if (index == INT_MAX) OutOfMemory();  // index + 1 elements are more than a list holds
    Reserve(index + 1);
    std::memcpy(m_storage + static_cast<size_t>(index) * m_elementSize, element, static_cast<size_t>(m_elementSize));
    if (m_count < index + 1) m_count = index + 1;
}

void PmList::RemoveAt(int index, int n) {
    if (!m_storage || n <= 0 || index < 0 || index >= m_count) return;
    if (n > m_count - index) n = m_count - index;
    unsigned char* at = m_storage + static_cast<size_t>(index) * m_elementSize;
    std::memmove(at, at + static_cast<size_t>(n) * m_elementSize,
                 static_cast<size_t>(m_count - index - n) * m_elementSize);
    m_count -= n;
}

void PmList::Reserve(int n) {
    if (m_capacity >= n) return;
    const long long grown = static_cast<long long>(m_capacity) + m_growthStep;
    const long long capacity = grown > n ? grown : n;
    // The storage's byte count is a 32-bit number: a list that would need
    // more is out of memory, as one whose storage cannot be had.
    const long long bytes = capacity * m_elementSize;
    unsigned char* storage =
        capacity <= INT_MAX && bytes <= 0xFFFFFFFFll ? new (std::nothrow) unsigned char[static_cast<size_t>(bytes)]
                                                     : nullptr;
    if (!storage) OutOfMemory();
    std::memset(storage, 0, static_cast<size_t>(bytes));
    if (m_storage) std::memcpy(storage, m_storage, static_cast<size_t>(m_count) * m_elementSize);
    delete[] m_storage;
    m_storage = storage;
    m_capacity = static_cast<int>(capacity);
}
