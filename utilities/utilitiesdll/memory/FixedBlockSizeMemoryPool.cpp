#include "utilities/utilitiesdll/memory/FixedBlockSizeMemoryPool.h"

#include <algorithm>
#include <new>

namespace {

size_t CopyOut(const CZString& text, WCHAR* buffer, size_t capacity) {
    size_t needed = static_cast<size_t>(text.GetLength()) + 1;
    if (buffer != nullptr && capacity >= needed) std::copy(text.c_str(), text.c_str() + needed, buffer);
    return needed;
}

}  // namespace

FixedBlockSizeMemoryPool::FixedBlockSizeMemoryPool(const CZString& name, ULONG objectSize, ULONG blocksPerChunk,
                                                   bool)
    : m_state(kStateConstructed), m_name(name.Left(kMaxNameLength)) {
    m_record.name = m_name;
    m_record.objectSize = objectSize;
    m_record.blockSize = std::max<ULONG>(objectSize, 4);
    m_record.blocksPerChunk = std::max<ULONG>(blocksPerChunk, 2);
}

FixedBlockSizeMemoryPool::~FixedBlockSizeMemoryPool() { m_state = kStateDestroyed; }

void* FixedBlockSizeMemoryPool::AllocateFromPool(size_t size) { return ::operator new(size); }

void FixedBlockSizeMemoryPool::ReturnToPool(void* block, size_t) { ::operator delete(block); }

CZString FixedBlockSizeMemoryPool::GetStatisticsText() const {
    return CZString(u"No statistics collected for ") + m_name;
}

CZString FixedBlockSizeMemoryPool::GetRecordText() const {
    CZString text;
    text.Format(u"MemoryPool-%s: %s New %ld-byte chunks of %ld blocks of %ld bytes for %ld-byte objects.",
                m_record.name.c_str(), m_record.freeBlocks != nullptr ? u"Has free blocks." : u"Needs memory!",
                static_cast<LONG>(m_record.blockSize * m_record.blocksPerChunk),
                static_cast<LONG>(m_record.blocksPerChunk), static_cast<LONG>(m_record.blockSize),
                static_cast<LONG>(m_record.objectSize));
    return text;
}

size_t FixedBlockSizeMemoryPool::GetStatisticsDisplayString(WCHAR* buffer, size_t capacity) const {
    return CopyOut(GetStatisticsText(), buffer, capacity);
}

size_t FixedBlockSizeMemoryPool::GetDumpDisplayString(WCHAR* buffer, size_t capacity, bool) const {
    CZString text = m_state == kStateConstructed ? GetRecordText() + CZString(u" ") + GetStatisticsText()
                                                 : CZString(u"Object is not initialized!");
    return CopyOut(text, buffer, capacity);
}
