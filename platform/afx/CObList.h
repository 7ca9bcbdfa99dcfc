#pragma once
// A doubly linked list of CObject pointers. Nodes are allocated in blocks of
// blockSize and reused from a free chain; the blocks are freed when the list
// becomes empty through RemoveAll and when it is destroyed. The list never
// owns the objects it points to.
#include "platform/afx/CObject.h"

struct __POSITION {};
typedef __POSITION* POSITION;

class CObList : public CObject {
    DECLARE_DYNAMIC(CObList)
public:
    explicit CObList(INT_PTR blockSize = 10);
    ~CObList() override;
    CObList(const CObList&) = delete;
    CObList& operator=(const CObList&) = delete;

    INT_PTR GetCount() const { return m_count; }
    INT_PTR GetSize() const { return m_count; }
    BOOL IsEmpty() const { return m_count == 0; }

    // Head and tail; the list must not be empty.
    CObject*& GetHead();
    CObject*& GetTail();
    CObject* RemoveHead();
    CObject* RemoveTail();

    POSITION AddHead(CObject* element);
    POSITION AddTail(CObject* element);
    void RemoveAll();

    POSITION GetHeadPosition() const;
    POSITION GetTailPosition() const;
    // The element at position, and position moves to the next (previous)
    // node, null after the last.
    CObject*& GetNext(POSITION& position);
    CObject*& GetPrev(POSITION& position);
    CObject*& GetAt(POSITION position);
    void SetAt(POSITION position, CObject* element);
    void RemoveAt(POSITION position);
    POSITION InsertBefore(POSITION position, CObject* element);
    POSITION InsertAfter(POSITION position, CObject* element);

    // The first node holding element at or after startAfter's successor, or null.
    POSITION Find(CObject* element, POSITION startAfter = nullptr) const;
    // The node at a 0-based index, or null when there is none.
    POSITION FindIndex(INT_PTR index) const;

    // How many blocks of nodes are allocated now (tests).
    INT_PTR GetBlockCount() const;

private:
    struct Node;
    struct Block;
    Node* NewNode(Node* previous, Node* next);
    void FreeNode(Node* node);
    void FreeBlocks();

    Node* m_head = nullptr;
    Node* m_tail = nullptr;
    Node* m_free = nullptr;
    Block* m_blocks = nullptr;
    INT_PTR m_count = 0;
    INT_PTR m_blockSize;
};
