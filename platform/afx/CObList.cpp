#include "platform/afx/CObList.h"

#include <new>

struct CObList::Node {
    Node* next;
    Node* previous;
    CObject* data;
};

// A block is its header followed by blockSize nodes.
struct CObList::Block {
    Block* next;
    Node* Nodes() { return reinterpret_cast<Node*>(this + 1); }
};

IMPLEMENT_DYNAMIC(CObList, CObject)

namespace {
POSITION ToPosition(void* node) { return reinterpret_cast<POSITION>(node); }
}  // namespace

CObList::CObList(INT_PTR blockSize) : m_blockSize(blockSize > 0 ? blockSize : 10) {}

CObList::~CObList() { RemoveAll(); }

CObList::Node* CObList::NewNode(Node* previous, Node* next) {
    if (!m_free) {
        void* memory = ::operator new(sizeof(Block) + sizeof(Node) * static_cast<size_t>(m_blockSize));
        Block* block = static_cast<Block*>(memory);
        block->next = m_blocks;
        m_blocks = block;
        Node* nodes = block->Nodes();
        for (INT_PTR i = m_blockSize - 1; i >= 0; --i) {
            nodes[i].next = m_free;
            m_free = &nodes[i];
        }
    }
    Node* node = m_free;
    m_free = node->next;
    node->previous = previous;
    node->next = next;
    node->data = nullptr;
    ++m_count;
    return node;
}

void CObList::FreeNode(Node* node) {
    node->next = m_free;
    m_free = node;
    if (--m_count == 0) RemoveAll();
}

void CObList::FreeBlocks() {
    while (m_blocks) {
        Block* next = m_blocks->next;
        ::operator delete(m_blocks);
        m_blocks = next;
    }
    m_free = nullptr;
}

void CObList::RemoveAll() {
    m_head = m_tail = nullptr;
    m_count = 0;
    FreeBlocks();
}

CObject*& CObList::GetHead() { return m_head->data; }
CObject*& CObList::GetTail() { return m_tail->data; }

CObject* CObList::RemoveHead() {
    Node* old = m_head;
    CObject* data = old->data;
    m_head = old->next;
    if (m_head) m_head->previous = nullptr;
    else m_tail = nullptr;
    FreeNode(old);
    return data;
}

CObject* CObList::RemoveTail() {
    Node* old = m_tail;
    CObject* data = old->data;
    m_tail = old->previous;
    if (m_tail) m_tail->next = nullptr;
    else m_head = nullptr;
    FreeNode(old);
    return data;
}

POSITION CObList::AddHead(CObject* element) {
    Node* node = NewNode(nullptr, m_head);
    node->data = element;
    if (m_head) m_head->previous = node;
    else m_tail = node;
    m_head = node;
    return ToPosition(node);
}

POSITION CObList::AddTail(CObject* element) {
    Node* node = NewNode(m_tail, nullptr);
    node->data = element;
    if (m_tail) m_tail->next = node;
    else m_head = node;
    m_tail = node;
    return ToPosition(node);
}

POSITION CObList::GetHeadPosition() const { return ToPosition(m_head); }
POSITION CObList::GetTailPosition() const { return ToPosition(m_tail); }

CObject*& CObList::GetNext(POSITION& position) {
    Node* node = reinterpret_cast<Node*>(position);
    position = ToPosition(node->next);
    return node->data;
}

CObject*& CObList::GetPrev(POSITION& position) {
    Node* node = reinterpret_cast<Node*>(position);
    position = ToPosition(node->previous);
    return node->data;
}

CObject*& CObList::GetAt(POSITION position) { return reinterpret_cast<Node*>(position)->data; }

void CObList::SetAt(POSITION position, CObject* element) { reinterpret_cast<Node*>(position)->data = element; }

void CObList::RemoveAt(POSITION position) {
    Node* node = reinterpret_cast<Node*>(position);
    if (node == m_head) m_head = node->next;
    else node->previous->next = node->next;
    if (node == m_tail) m_tail = node->previous;
    else node->next->previous = node->previous;
    FreeNode(node);
}

POSITION CObList::InsertBefore(POSITION position, CObject* element) {
    if (!position) return AddHead(element);
    Node* old = reinterpret_cast<Node*>(position);
    Node* node = NewNode(old->previous, old);
    node->data = element;
    if (old->previous) old->previous->next = node;
    else m_head = node;
    old->previous = node;
    return ToPosition(node);
}

POSITION CObList::InsertAfter(POSITION position, CObject* element) {
    if (!position) return AddTail(element);
    Node* old = reinterpret_cast<Node*>(position);
    Node* node = NewNode(old, old->next);
    node->data = element;
    if (old->next) old->next->previous = node;
    else m_tail = node;
    old->next = node;
    return ToPosition(node);
}

POSITION CObList::Find(CObject* element, POSITION startAfter) const {
    Node* node = startAfter ? reinterpret_cast<Node*>(startAfter)->next : m_head;
    for (; node; node = node->next) {
        if (node->data == element) return ToPosition(node);
    }
    return nullptr;
}

POSITION CObList::FindIndex(INT_PTR index) const {
    if (index < 0 || index >= m_count) return nullptr;
    Node* node = m_head;
    while (index-- > 0) node = node->next;
    return ToPosition(node);
}

INT_PTR CObList::GetBlockCount() const {
    INT_PTR count = 0;
    for (Block* block = m_blocks; block; block = block->next) ++count;
    return count;
}
