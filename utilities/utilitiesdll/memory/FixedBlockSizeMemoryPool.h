#pragma once
// FixedBlockSizeMemoryPool: a named allocator of fixed-size objects. Blocks
// come straight from the general heap and go straight back, so the pool
// never holds free blocks and collects no statistics; it keeps its shape
// (block size, blocks per chunk) for its dump text.
#include <cstddef>
#include "utilities/ground/CZString.h"
#include "utilities/ground/KqUtilApi.h"
#include "platform/system/WinTypes.h"

class FixedBlockSizeMemoryPool {
public:
    // Names longer than kMaxNameLength characters are cut. The flag has no
    // effect.
    FixedBlockSizeMemoryPool(const CZString& name, ULONG objectSize, ULONG blocksPerChunk, bool flag);
    ~FixedBlockSizeMemoryPool();
    FixedBlockSizeMemoryPool(const FixedBlockSizeMemoryPool&) = delete;
    FixedBlockSizeMemoryPool& operator=(const FixedBlockSizeMemoryPool&) = delete;

    void Dump() const {}

    // Raises std::bad_alloc when the heap is exhausted.
    void* AllocateFromPool(size_t size);
    // Takes what AllocateFromPool gave, with the same size; null is ignored.
    void ReturnToPool(void* block, size_t size);

    // Both return the characters the text needs, terminator included, and
    // copy it only when buffer is not null and capacity is at least that.
    size_t GetStatisticsDisplayString(WCHAR* buffer, size_t capacity) const;
    size_t GetDumpDisplayString(WCHAR* buffer, size_t capacity, bool verbose) const;

    static constexpr int kMaxNameLength = 64;

private:
    enum : LONG { kStateConstructed = 89, kStateDestroyed = -77 };

    struct PoolRecord {
        void* freeBlocks = nullptr;  // stays empty: blocks go back to the heap
        CZString name;
        ULONG objectSize = 0;
        ULONG blockSize = 0;
        ULONG blocksPerChunk = 0;
    };

    CZString GetRecordText() const;
    CZString GetStatisticsText() const;

    LONG m_state;
    CZString m_name;
    PoolRecord m_record;
};
