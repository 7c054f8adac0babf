#pragma once

#include "lib/debug_utils.h"
#include "lib/owned_item.h"

#include <type_traits>

template <class T>
struct CachedListNode {
    T m_data;
    CachedListNode* m_next;
    CachedListNode* m_prev;
};

// A doubly linked list addressed by index. It remembers the node it visited last, so walking it
// by index, forwards or backwards, costs one pointer step per item, and any other index costs at
// most half the list. The list owns its nodes, not the data in them.
template <class T>
class CachedList {
public:
    using Node = CachedListNode<T>;

    // An empty list is all nulls, so a static list needs no constructor code.
    constexpr CachedList() = default;
    ~CachedList() { Empty(); }
    CachedList(const CachedList&) = delete;
    CachedList& operator=(const CachedList&) = delete;

    void PutData(T item)
    {
        if (m_numItems == 0) {
            InsertIntoEmpty(item);
            return;
        }
        Node* node = new Node{item, nullptr, m_last};
        m_last->m_next = node;
        m_last = node;
        ++m_numItems;
        CheckCache();
    }

    void PutDataAtStart(T item)
    {
        if (m_numItems == 0) {
            InsertIntoEmpty(item);
            return;
        }
        Node* node = new Node{item, m_first, nullptr};
        m_first->m_prev = node;
        m_first = node;
        ++m_cachedIndex;
        ++m_numItems;
        CheckCache();
    }

    // Inserts before the item now at `index`; the new node becomes the cached one. An index at
    // or past the end appends.
    void PutDataAtIndex(T item, int index)
    {
        if (index == 0) {
            PutDataAtStart(item);
            return;
        }
        if (index >= m_numItems) {
            PutData(item);
            return;
        }
        Node* at = GetItem(index);
        ReleaseAssert(at != nullptr && m_cachedIndex == index, "PutDataAtIndex: GetItem failed");
        if (at == nullptr) {
            return;  // a negative index, once assertions are silenced: nothing is stored
        }
        // Index 0 went to PutDataAtStart, so the node has a predecessor.
        Node* node = new Node{item, at, at->m_prev};
        at->m_prev->m_next = node;
        at->m_prev = node;
        m_cached = node;
        ++m_numItems;
        CheckCache();
    }

    // Null for an index that is not valid, and the cache is left alone.
    Node* GetItem(int index)
    {
        if (!ValidIndex(index)) {
            return nullptr;
        }
        if (index <= m_cachedIndex / 2) {
            m_cached = m_first;
            m_cachedIndex = 0;
        } else if (m_numItems - index < index - m_cachedIndex) {
            m_cached = m_last;
            m_cachedIndex = m_numItems - 1;
        }
        while (m_cachedIndex < index) {
            m_cached = m_cached->m_next;
            ++m_cachedIndex;
        }
        while (m_cachedIndex > index) {
            m_cached = m_cached->m_prev;
            --m_cachedIndex;
        }
        return m_cached;
    }

    T GetData(int index)
    {
        const Node* node = GetItem(index);
        return node != nullptr ? node->m_data : T{};
    }

    // Frees the node, not its data. The node is found through the cache, so it is always the
    // cached node when it goes; its neighbour takes its place in the cache.
    void RemoveData(int index)
    {
        Node* node = GetItem(index);
        if (node == nullptr) {
            return;
        }
        if (node->m_prev != nullptr) {
            node->m_prev->m_next = node->m_next;
        } else {
            m_first = node->m_next;
        }
        if (node->m_next != nullptr) {
            node->m_next->m_prev = node->m_prev;
        } else {
            m_last = node->m_prev;
        }
        --m_numItems;

        if (m_numItems == 0) {
            m_cached = nullptr;
            m_cachedIndex = -1;
        } else if (index == 0) {
            m_cached = m_first;
            m_cachedIndex = 0;
        } else {
            m_cached = node->m_prev;
            m_cachedIndex = index - 1;
        }
        delete node;
        CheckCache();
    }

    bool ValidIndex(int index) const { return index >= 0 && index < m_numItems; }
    int Size() const { return m_numItems; }
    int CachedIndex() const { return m_cachedIndex; }

    // Iterative, not recursive: a list may hold millions of lines.
    void Empty()
    {
        Node* node = m_first;
        while (node != nullptr) {
            Node* next = node->m_next;
            delete node;
            node = next;
        }
        m_first = nullptr;
        m_last = nullptr;
        m_cached = nullptr;
        m_cachedIndex = -1;
        m_numItems = 0;
    }

    // For lists that own the items they point to.
    void EmptyAndDelete()
        requires std::is_pointer_v<T>
    {
        for (Node* node = m_first; node != nullptr; node = node->m_next) {
            DeleteOwnedItem(node->m_data);
        }
        Empty();
    }

private:
    void InsertIntoEmpty(T item)
    {
        Node* node = new Node{item, nullptr, nullptr};
        m_first = node;
        m_last = node;
        m_cached = node;
        m_cachedIndex = 0;
        m_numItems = 1;
        CheckCache();
    }

    void CheckCache() const
    {
        if (m_numItems == 0) {
            return;
        }
        ReleaseAssert(m_cachedIndex >= 0 && m_cachedIndex < m_numItems, "Bad m_cachedIndex");
        ReleaseAssert(m_cached != nullptr, "Bad m_cached");
    }

    Node* m_first = nullptr;
    Node* m_last = nullptr;
    Node* m_cached = nullptr;  // the node last visited
    int m_cachedIndex = -1;    // the index of m_cached; -1 when the list is empty
    int m_numItems = 0;
};
