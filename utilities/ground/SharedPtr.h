#pragma once
// SharedPtr: the system's reference-counted pointer. Comparisons compare the
// objects pointed to (through the Compare policy), so ordered containers of
// shared pointers are ordered by value. Counts are plain: a SharedPtr and
// its copies belong to one thread. Counts, and the objects made with them,
// take their blocks from the per-thread cache of small blocks.
#include <new>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include "utilities/ground/SmallBlockCache.h"

// Asks a SharedPtr constructor for a static cast: the new pointer shares the
// other's object as another type, without a check of its kind.
enum SharedPtrStaticCastEnum { SHARED_PTR_STATIC_CAST = 1 };

// The default policy: T's own == and <.
template <class T>
struct SharedPtrCompare {
    static bool Equal(const T& a, const T& b) { return a == b; }
    static bool Less(const T& a, const T& b) { return a < b; }
};

template <class T, class Compare = SharedPtrCompare<T>>
class SharedPtr {
    template <class U, class C>
    friend class SharedPtr;

public:
    explicit SharedPtr(T* object = nullptr, bool takeOwnership = true)
        : m_block(object != nullptr ? NewBlock(object, takeOwnership, nullptr, nullptr) : nullptr) {}
    // A new T made from args, with the count in the same allocation: one
    // allocation and one release instead of two. Its ownership cannot be
    // released (ReleaseOwnership raises std::logic_error).
    template <class... Args>
    static SharedPtr Make(Args&&... args) {
        return MakeAs<T>(std::forward<Args>(args)...);
    }
    // As Make, with a U made from args shared as a T: one allocation for a
    // copy of a derived object. T's destructor must be virtual.
    template <class U, class... Args>
    static SharedPtr MakeAs(Args&&... args) {
        static_assert(std::is_same<T, U>::value || std::has_virtual_destructor<T>::value,
                      "a U shared as a T is destroyed through T");
        struct Together {
            ControlBlock block;
            alignas(U) unsigned char object[sizeof(U)];
        };
        void* memory = SmallBlockCache::Allocate(sizeof(Together));
        Together* together = static_cast<Together*>(memory);
        T* object;
        try {
            object = ::new (static_cast<void*>(together->object)) U(std::forward<Args>(args)...);
        } catch (...) {
            SmallBlockCache::Release(memory, sizeof(Together));
            throw;
        }
        // An object made in place shares no other block: the slot holds how
        // its allocation, of this size, is freed.
        void (*release)(void*) = [](void* block) { SmallBlockCache::Release(block, sizeof(Together)); };
        return SharedPtr(::new (static_cast<void*>(&together->block)) ControlBlock{object, 1, true, true, nullptr, release},
                         AdoptBlock{});
    }
    // Shares the other's object, static_cast to T (the caller knows its
    // kind): the other's count goes up and stays up while this pointer or a
    // copy of it lives, and the object is deleted by its own last owner.
    template <class U, class C>
    SharedPtr(const SharedPtr<U, C>& other, SharedPtrStaticCastEnum)
        : m_block(other.m_block != nullptr
                      ? NewBlock(static_cast<T*>(other.Get()), false, other.m_block, &SharedPtr<U, C>::ReleaseBlock)
                      : nullptr) {
        if (other.m_block != nullptr) ++other.m_block->count;
    }
    SharedPtr(const SharedPtr& other) : m_block(other.m_block) {
        if (m_block != nullptr) ++m_block->count;
    }
    SharedPtr& operator=(const SharedPtr& other) {
        if (m_block != other.m_block) {
            // other may live inside the object this pointer releases (p =
            // p->next): its block is taken and counted before that release.
            ControlBlock* incoming = other.m_block;
            if (incoming != nullptr) ++incoming->count;
            Unshare();
            m_block = incoming;
        }
        return *this;
    }
    ~SharedPtr() { Unshare(); }
    // Exchanges the blocks; no count changes (the algorithms that move
    // pointers around, std::rotate and std::sort among them, swap).
    friend void swap(SharedPtr& a, SharedPtr& b) noexcept {
        ControlBlock* block = a.m_block;
        a.m_block = b.m_block;
        b.m_block = block;
    }

    T* Get() const { return m_block != nullptr ? m_block->object : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }

    void Reset(T* object, bool takeOwnership = true) {
        if (object == Get()) return;
        ControlBlock* fresh = object != nullptr ? NewBlock(object, takeOwnership, nullptr, nullptr) : nullptr;
        Unshare();
        m_block = fresh;
    }

    // The object will not be deleted by the last copy. Raises
    // std::logic_error for an object made by Make, which shares its
    // allocation with the count.
    T* ReleaseOwnership() {
        if (m_block == nullptr) return nullptr;
        if (m_block->inPlace) throw std::logic_error("SharedPtr: an object made by Make cannot be released");
        m_block->owns = false;
        return m_block->object;
    }

    bool operator==(const SharedPtr& other) const { return Compare::Equal(*Get(), *other.Get()); }
    bool operator!=(const SharedPtr& other) const { return !(*this == other); }
    bool operator<(const SharedPtr& other) const { return Compare::Less(*Get(), *other.Get()); }

    int GetReferenceCount() const { return m_block != nullptr ? m_block->count : 1; }

private:
    struct ControlBlock {
        T* object;
        int count;
        bool owns;
        // Made by Make: the object lives in the block's allocation.
        bool inPlace;
        // A static-cast pointer's block: the block it keeps alive and how to
        // release it; null otherwise. Made in place: how the allocation is
        // freed.
        void* shared;
        void (*releaseShared)(void*);
    };

    static ControlBlock* NewBlock(T* object, bool owns, void* shared, void (*releaseShared)(void*)) {
        void* memory = SmallBlockCache::Allocate(sizeof(ControlBlock));
        return ::new (memory) ControlBlock{object, 1, owns, false, shared, releaseShared};
    }

    static void Release(ControlBlock* block) {
        if (block != nullptr && --block->count == 0) {
            if (block->inPlace) {
                // Made by Make: it owns its object and shares no other block.
                void (*release)(void*) = block->releaseShared;
                block->object->~T();
                block->~ControlBlock();
                release(static_cast<void*>(block));
                return;
            }
            if (block->owns) delete block->object;
            if (block->shared) block->releaseShared(block->shared);
            block->~ControlBlock();
            SmallBlockCache::Release(static_cast<void*>(block), sizeof(ControlBlock));
        }
    }
    static void ReleaseBlock(void* block) { Release(static_cast<ControlBlock*>(block)); }

    struct AdoptBlock {};
    SharedPtr(ControlBlock* block, AdoptBlock) : m_block(block) {}
    void Unshare() { Release(m_block); }

    ControlBlock* m_block;

public:
    // A pointer to an object its caller keeps alive, for a look-up in a
    // container of shared pointers: the count lives in the holder, so the
    // look-up allocates nothing. No copy of Get() may outlive the holder.
    class Borrowed {
    public:
        // Counted twice: the holder's share keeps the block from ever being
        // released.
        explicit Borrowed(const T& object)
            : m_borrowed{const_cast<T*>(&object), 2, false, false, nullptr, nullptr},
              m_pointer(&m_borrowed, AdoptBlock{}) {}
        Borrowed(const Borrowed&) = delete;
        Borrowed& operator=(const Borrowed&) = delete;
        const SharedPtr& Get() const { return m_pointer; }

    private:
        ControlBlock m_borrowed;
        SharedPtr m_pointer;
    };
};

