/*
 * Stores elements behind one pointer, m_data, which leads either to the m_inline bytes or to a
 * heap block; element access goes through it without asking which. Growth goes through Grow or
 * GrowAndEmplace, and both hand the new block to MoveInto. Whole contents change owner through
 * TakeFrom, which needs an empty, inline receiver, the state the default constructor and Release
 * leave. Shrinking does not bring elements back inside: a heap block is kept until Release frees
 * it or another vector takes it.
 */
#pragma once
// InlineVector: a vector whose first N elements live inside the object, so a
// short sequence (a path of one or two components) takes no allocation to
// make, copy or destroy. Longer sequences move to the heap as a vector does.
// Iterators are plain pointers; like a vector's they are invalidated by any
// change of size, and unlike a vector's also by a swap or move of inline
// contents.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

// With N = 2, the third emplace_back moves the elements to a heap block of 4, and the fifth to one
// of 8.
template <class T, size_t N>
class InlineVector {
    static_assert(N > 0, "an inline vector holds at least one element inside");

public:
    using value_type = T;
    using size_type = size_t;
    using iterator = T*;
    using const_iterator = const T*;
    using reference = T&;
    using const_reference = const T&;

    InlineVector() noexcept : m_data(Inline()) {}
    // Because the default constructor has already completed, the destructor runs if copying an
    // element throws, and the copies made so far are destroyed.
    InlineVector(const InlineVector& other) : InlineVector() { AppendCopies(other.begin(), other.end()); }
    // Inline elements are moved one by one under noexcept, so a T whose move constructor throws
    // ends the process.
    InlineVector(InlineVector&& other) noexcept : InlineVector() { TakeFrom(other); }
    InlineVector& operator=(const InlineVector& other) {
        if (this != &other) assign(other.begin(), other.end());
        return *this;
    }
    InlineVector& operator=(InlineVector&& other) noexcept {
        if (this != &other) {
            // TakeFrom overwrites m_data without freeing it, so the old contents have to go first.
            Release();
            TakeFrom(other);
        }
        return *this;
    }
    ~InlineVector() { Release(); }

    iterator begin() noexcept { return m_data; }
    iterator end() noexcept { return m_data + m_size; }
    const_iterator begin() const noexcept { return m_data; }
    const_iterator end() const noexcept { return m_data + m_size; }
    T* data() noexcept { return m_data; }
    const T* data() const noexcept { return m_data; }
    size_t size() const noexcept { return m_size; }
    size_t capacity() const noexcept { return m_capacity; }
    bool empty() const noexcept { return m_size == 0; }
    T& operator[](size_t i) { return m_data[i]; }
    const T& operator[](size_t i) const { return m_data[i]; }
    // The vector must not be empty: with m_size 0 the index would wrap around.
    T& back() { return m_data[m_size - 1]; }
    const T& back() const { return m_data[m_size - 1]; }

    void reserve(size_t n) {
        if (n > m_capacity) Grow(n);
    }
    void push_back(const T& value) { emplace_back(value); }
    void push_back(T&& value) { emplace_back(std::move(value)); }
    template <class... Args>
    T& emplace_back(Args&&... args) {
        // A full vector takes a separate path because the arguments may refer to an element in the
        // storage about to be replaced.
        if (m_size == m_capacity) return GrowAndEmplace(std::forward<Args>(args)...);
        T* made = ::new (static_cast<void*>(m_data + m_size)) T(std::forward<Args>(args)...);
        // Counted only once the constructor has succeeded, so a throw leaves no unmade element to
        // be destroyed later.
        ++m_size;
        return *made;
    }
    void clear() noexcept {
        // Only the elements go; the capacity and any heap block stay for reuse.
        std::destroy(m_data, m_data + m_size);
        m_size = 0;
    }
    template <class It>
    void assign(It first, It last) {
        // The range may be part of this vector, and clear would destroy it before it is read, so
        // it is copied aside first.
        if (Aliases(first, last)) {
            InlineVector copy;
            copy.AppendCopies(first, last);
            *this = std::move(copy);
            return;
        }
        clear();
        AppendCopies(first, last);
    }
    iterator insert(const_iterator position, const T& value) {
        // Kept as an index because growing in push_back invalidates position.
        const size_t at = static_cast<size_t>(position - m_data);
        push_back(value);
        // Inserting x at 1 into a, b, c first gives a, b, c, x; the rotation then brings x forward
        // to give a, x, b, c. The copy is finished before anything shifts, so value may be an
        // element of this vector.
        std::rotate(m_data + at, m_data + m_size - 1, m_data + m_size);
        return m_data + at;
    }
    template <class It>
    iterator insert(const_iterator position, It first, It last) {
        const size_t at = static_cast<size_t>(position - m_data);
        const size_t before = m_size;
        if (Aliases(first, last)) {
            // Growing would free the storage the range points into, so its elements are copied out
            // before the append.
            InlineVector copy;
            copy.AppendCopies(first, last);
            AppendCopies(copy.begin(), copy.end());
        } else {
            AppendCopies(first, last);
        }
        std::rotate(m_data + at, m_data + before, m_data + m_size);
        return m_data + at;
    }
    iterator erase(const_iterator first, const_iterator last) {
        T* from = m_data + (first - m_data);
        T* to = m_data + (last - m_data);
        // With nothing to erase, the move below would assign each later element to itself.
        if (from == to) return from;
        // Erasing positions 1 and 2 of a, b, c, d moves d to position 1, so newEnd is 2 and the
        // two leftover slots are destroyed.
        T* newEnd = std::move(to, m_data + m_size, from);
        std::destroy(newEnd, m_data + m_size);
        m_size = static_cast<uint32_t>(newEnd - m_data);
        return from;
    }
    void swap(InlineVector& other) noexcept {
        if (this == &other) return;
        // Pointers can be exchanged only when both are on the heap; an inline m_data points into
        // its own object.
        if (!IsInline() && !other.IsInline()) {
            std::swap(m_data, other.m_data);
            std::swap(m_size, other.m_size);
            std::swap(m_capacity, other.m_capacity);
            return;
        }
        // Each step empties the receiver of the next: moving into held leaves other empty and
        // inline, and taking from this leaves this so.
        InlineVector held(std::move(other));
        other.TakeFrom(*this);
        TakeFrom(held);
    }

    friend bool operator==(const InlineVector& a, const InlineVector& b) {
        // The sizes are compared first because this form of std::equal reads as many elements from
        // b as a has.
        return a.m_size == b.m_size && std::equal(a.begin(), a.end(), b.begin());
    }
    friend bool operator!=(const InlineVector& a, const InlineVector& b) { return !(a == b); }
    // Element by element against a std::vector of the same type.
    template <class A>
    friend bool operator==(const InlineVector& a, const std::vector<T, A>& b) {
        return a.m_size == b.size() && std::equal(a.begin(), a.end(), b.begin());
    }
    template <class A>
    friend bool operator==(const std::vector<T, A>& a, const InlineVector& b) {
        return b == a;
    }
    template <class A>
    friend bool operator!=(const InlineVector& a, const std::vector<T, A>& b) {
        return !(a == b);
    }
    template <class A>
    friend bool operator!=(const std::vector<T, A>& a, const InlineVector& b) {
        return !(b == a);
    }
    friend bool operator<(const InlineVector& a, const InlineVector& b) {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    T* Inline() noexcept { return std::launder(reinterpret_cast<T*>(m_inline)); }
    bool IsInline() const noexcept { return m_data == reinterpret_cast<const T*>(m_inline); }
    template <class It>
    bool Aliases(It first, It last) const {
        // Only pointer ranges are recognised; a range given by any other iterator type is treated
        // as foreign.
        if constexpr (std::is_pointer<It>::value) {
            return first != last && first >= m_data && first < m_data + m_size;
        } else {
            return false;
        }
    }
    template <class It>
    void AppendCopies(It first, It last) {
        // Reserving once keeps the loop free of reallocation. The range is walked twice, here and
        // below, so single-pass iterators do not work.
        reserve(m_size + static_cast<size_t>(std::distance(first, last)));
        for (; first != last; ++first) {
            ::new (static_cast<void*>(m_data + m_size)) T(*first);
            ++m_size;
        }
    }
    void Grow(size_t wanted) {
        // A request above 2 * N gets exactly its size, without doubling.
        const size_t capacity = std::max<size_t>(wanted, 2 * N);
        T* fresh = static_cast<T*>(::operator new(capacity * sizeof(T)));
        try {
            MoveInto(fresh, capacity);
        } catch (...) {
            ::operator delete(fresh);
            throw;
        }
    }
    // The new element is made in the new storage before the old elements
    // move, so the arguments may refer to one of them.
    template <class... Args>
    T& GrowAndEmplace(Args&&... args) {
        const size_t capacity = std::max<size_t>(2 * static_cast<size_t>(m_capacity), 2 * N);
        T* fresh = static_cast<T*>(::operator new(capacity * sizeof(T)));
        T* made;
        try {
            made = ::new (static_cast<void*>(fresh + m_size)) T(std::forward<Args>(args)...);
        } catch (...) {
            ::operator delete(fresh);
            throw;
        }
        try {
            MoveInto(fresh, capacity);
        } catch (...) {
            // MoveInto cleans up only the elements it made itself, so the new one is destroyed
            // here.
            made->~T();
            ::operator delete(fresh);
            throw;
        }
        ++m_size;
        return *made;
    }
    // Moves the elements into fresh storage of the capacity and takes it;
    // when a move throws, what was made there is destroyed and the caller
    // frees the storage.
    void MoveInto(T* fresh, size_t capacity) {
        size_t made = 0;
        try {
            // A copyable T whose move may throw is copied instead, so a failure leaves the old
            // elements intact.
            for (; made < m_size; ++made) ::new (static_cast<void*>(fresh + made)) T(std::move_if_noexcept(m_data[made]));
        } catch (...) {
            std::destroy(fresh, fresh + made);
            throw;
        }
        // The old elements are given up only after all new ones exist. m_size is unchanged here;
        // GrowAndEmplace adds its own element to it.
        std::destroy(m_data, m_data + m_size);
        if (!IsInline()) ::operator delete(m_data);
        m_data = fresh;
        m_capacity = static_cast<uint32_t>(capacity);
    }
    // Leaves this empty, inline.
    void Release() noexcept {
        clear();
        if (!IsInline()) ::operator delete(m_data);
        m_data = Inline();
        m_capacity = N;
    }
    // This is empty and inline: takes the other's elements, leaving it empty
    // and inline.
    void TakeFrom(InlineVector& other) noexcept {
        if (!other.IsInline()) {
            // The heap block changes hands whole, so no element is moved and pointers to the
            // elements stay valid.
            m_data = other.m_data;
            m_size = other.m_size;
            m_capacity = other.m_capacity;
            other.m_data = other.Inline();
            other.m_size = 0;
            other.m_capacity = N;
            return;
        }
        for (size_t i = 0; i < other.m_size; ++i) ::new (static_cast<void*>(m_data + i)) T(std::move(other.m_data[i]));
        m_size = other.m_size;
        // The moved-from elements still exist and need their destructors run.
        other.clear();
    }

    // Never null; IsInline compares it with m_inline to tell whether there is a block to free.
    T* m_data;
    uint32_t m_size = 0;
    uint32_t m_capacity = N;
    // Raw bytes, so no T exists here until one is constructed in place.
    alignas(T) unsigned char m_inline[N * sizeof(T)];
};
