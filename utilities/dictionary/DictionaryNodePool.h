#pragma once
// The allocator of an index's hash table: single nodes come from blocks that
// the table's pool keeps until the table goes, freed nodes are reused; bucket
// arrays and anything larger than the node come from operator new. Rebinds
// share one pool, which lives while any of them does. One thread only, as
// the tables are.
#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

namespace DictionaryDetail {

class NodePool {
public:
    NodePool() = default;
    NodePool(const NodePool&) = delete;
    NodePool& operator=(const NodePool&) = delete;
    ~NodePool() {
        for (void* block : m_blocks) ::operator delete(block);
    }

    // The first size asked for is the node size; other sizes get nullptr.
    void* Take(std::size_t size) {
        if (m_nodeSize == 0) m_nodeSize = size < sizeof(FreeNode) ? sizeof(FreeNode) : size;
        if (size > m_nodeSize || size < m_nodeSize / 2) return nullptr;
        if (m_free != nullptr) {
            FreeNode* node = m_free;
            m_free = node->next;
            return node;
        }
        if (m_left == 0) {
            // Small tables stay small: the first block holds a few nodes.
            const std::size_t count = m_blocks.empty() ? 16 : kBlockNodes;
            m_blocks.push_back(nullptr);
            try {
                m_blocks.back() = ::operator new(count * Stride());
            } catch (...) {
                m_blocks.pop_back();
                throw;
            }
            m_next = static_cast<unsigned char*>(m_blocks.back());
            m_left = count;
        }
        void* node = m_next;
        m_next += Stride();
        --m_left;
        return node;
    }
    bool Owns(std::size_t size) const { return m_nodeSize != 0 && size <= m_nodeSize && size >= m_nodeSize / 2; }
    void Give(void* node) {
        FreeNode* freed = static_cast<FreeNode*>(node);
        freed->next = m_free;
        m_free = freed;
    }

private:
    struct FreeNode {
        FreeNode* next;
    };
    static constexpr std::size_t kBlockNodes = 256;
    std::size_t Stride() const {
        const std::size_t align = alignof(std::max_align_t);
        return (m_nodeSize + align - 1) / align * align;
    }

    std::vector<void*> m_blocks;
    FreeNode* m_free = nullptr;
    unsigned char* m_next = nullptr;
    std::size_t m_left = 0;
    std::size_t m_nodeSize = 0;
};

template <class T>
class NodeAllocator {
public:
    using value_type = T;
    // The pool goes with the nodes; a copied table gets a pool of its own.
    using propagate_on_container_move_assignment = std::true_type;
    using propagate_on_container_swap = std::true_type;

    NodeAllocator() : m_pool(std::make_shared<NodePool>()) {}
    template <class U>
    NodeAllocator(const NodeAllocator<U>& other) noexcept : m_pool(other.m_pool) {}

    NodeAllocator select_on_container_copy_construction() const { return NodeAllocator(); }

    T* allocate(std::size_t n) {
        if (n == 1)
            if (void* node = m_pool->Take(sizeof(T))) return static_cast<T*>(node);
        return static_cast<T*>(::operator new(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept {
        if (n == 1 && m_pool->Owns(sizeof(T))) {
            m_pool->Give(p);
            return;
        }
        ::operator delete(p);
    }

    template <class U>
    bool operator==(const NodeAllocator<U>& other) const noexcept {
        return m_pool == other.m_pool;
    }
    template <class U>
    bool operator!=(const NodeAllocator<U>& other) const noexcept {
        return m_pool != other.m_pool;
    }

private:
    template <class U>
    friend class NodeAllocator;
    std::shared_ptr<NodePool> m_pool;
};

}  // namespace DictionaryDetail
