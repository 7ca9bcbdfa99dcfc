#pragma once
// SharedPtr: the system's reference-counted pointer. Comparisons compare the
// objects pointed to (through the Compare policy), so ordered containers of
// shared pointers are ordered by value. Counts are plain: a SharedPtr and
// its copies belong to one thread.

// The default policy: T's own == and <.
template <class T>
struct SharedPtrCompare {
    static bool Equal(const T& a, const T& b) { return a == b; }
    static bool Less(const T& a, const T& b) { return a < b; }
};

template <class T, class Compare = SharedPtrCompare<T>>
class SharedPtr {
public:
    explicit SharedPtr(T* object = nullptr, bool takeOwnership = true)
        : m_block(new ControlBlock{object, 1, takeOwnership}) {}
    SharedPtr(const SharedPtr& other) : m_block(other.m_block) { ++m_block->count; }
    SharedPtr& operator=(const SharedPtr& other) {
        if (m_block != other.m_block) {
            ++other.m_block->count;  // first, so self-owning chains survive
            Unshare();
            m_block = other.m_block;
        }
        return *this;
    }
    ~SharedPtr() { Unshare(); }

    T* Get() const { return m_block->object; }
    T* operator->() const { return m_block->object; }
    T& operator*() const { return *m_block->object; }

    void Reset(T* object, bool takeOwnership = true) {
        if (object == m_block->object) return;
        ControlBlock* fresh = new ControlBlock{object, 1, takeOwnership};
        Unshare();
        m_block = fresh;
    }

    // The object will not be deleted by the last copy.
    T* ReleaseOwnership() {
        m_block->owns = false;
        return m_block->object;
    }

    bool operator==(const SharedPtr& other) const { return Compare::Equal(*Get(), *other.Get()); }
    bool operator!=(const SharedPtr& other) const { return !(*this == other); }
    bool operator<(const SharedPtr& other) const { return Compare::Less(*Get(), *other.Get()); }

    int GetReferenceCount() const { return m_block->count; }

private:
    struct ControlBlock {
        T* object;
        int count;
        bool owns;
    };

    void Unshare() {
        if (--m_block->count == 0) {
            if (m_block->owns) delete m_block->object;
            delete m_block;
        }
    }

    ControlBlock* m_block;
};
