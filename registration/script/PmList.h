#pragma once
// A contiguous growable array of fixed-size elements, copied in and out byte
// by byte. Grows by four elements at a time (or straight to the size asked
// for) and never shrinks.
#include <cstddef>

class PmList {
public:
    // Elements of one pointer each unless Init is given another size.
    PmList() { Init(static_cast<int>(sizeof(void*))); }
    explicit PmList(int elementSize) { Init(elementSize); }
    PmList(const PmList&) = delete;
    PmList& operator=(const PmList&) = delete;
    virtual ~PmList();

    // SetAt(count, element).
    virtual void Add(const void* element);
    // Copies the element into out and returns the stored element; null (and
    // nothing copied) when out is null or index is outside 0..count-1.
    virtual void* GetAt(int index, void* out) const;
    // Nothing for a null element or a negative index; otherwise grows to
    // index + 1 elements as needed (new elements zeroed).
    virtual void SetAt(int index, const void* element);
    // Removes n elements from index; n is cut to what is there.
    virtual void RemoveAt(int index, int n);
    virtual int GetCount() const { return m_count; }
    // The count falls to 0; the storage stays.
    virtual void RemoveAll() { m_count = 0; }
    // For constructors: an empty list of that element size (frees nothing).
    virtual void Init(int elementSize);
    // Storage for at least n elements. When it cannot be had, or its byte
    // count would not fit 32 bits, a message box says "You are out of
    // memory" and std::bad_alloc reaches the caller; the list keeps its
    // storage and count.
    virtual void Reserve(int n);

protected:
    [[noreturn]] static void OutOfMemory();

    int m_count;
    int m_capacity;
    int m_elementSize;
    int m_growthStep;
    unsigned char* m_storage;
};
