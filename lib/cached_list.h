#pragma once

#include "lib/debug_utils.h"
#include "lib/owned_item.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

template <class T>
struct CachedListNode {
    T m_data;
    uint32_t m_next;  // slot of the next node, or kNoSlot
    uint32_t m_prev;  // slot of the previous node, or kNoSlot
};

// A doubly linked list addressed by index. It remembers the node it visited last, so walking it
// by index, forwards or backwards, costs one step per item, and any other index costs at most
// half the list. The list owns its nodes, not the data in them.
//
// Nodes live in blocks the list owns and link to each other by 32-bit slot numbers, so a node
// of pointer-sized data takes 16 bytes and no allocation of its own: a document of millions
// of lines spends little on its list. Freed slots are reused; blocks go with Empty.
template <class T>
class CachedList {
public:
    using Node = CachedListNode<T>;
    static constexpr uint32_t kNoSlot = UINT32_MAX;

    // An empty list owns nothing, so a static list needs no constructor code.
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
        const uint32_t slot = NewNode(item, kNoSlot, m_last);
        At(m_last).m_next = slot;
        m_last = slot;
        ++m_numItems;
        CheckCache();
    }

    void PutDataAtStart(T item)
    {
        if (m_numItems == 0) {
            InsertIntoEmpty(item);
            return;
        }
        const uint32_t slot = NewNode(item, m_first, kNoSlot);
        At(m_first).m_prev = slot;
        m_first = slot;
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
        const uint32_t atSlot = m_cachedSlot;
        const uint32_t previous = at->m_prev;
        const uint32_t slot = NewNode(item, atSlot, previous);
        At(previous).m_next = slot;
        At(atSlot).m_prev = slot;
        SetCache(slot, index);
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
            SetCache(m_first, 0);
        } else if (m_numItems - index < index - m_cachedIndex) {
            SetCache(m_last, m_numItems - 1);
        }
        while (m_cachedIndex < index) {
            SetCache(m_cached->m_next, m_cachedIndex + 1);
        }
        while (m_cachedIndex > index) {
            SetCache(m_cached->m_prev, m_cachedIndex - 1);
        }
        return m_cached;
    }

    T GetData(int index)
    {
        const Node* node = GetItem(index);
        return node != nullptr ? node->m_data : T{};
    }

    // The neighbours of a node, or null at either end; for following the links directly.
    Node* Next(const Node* node) { return node->m_next == kNoSlot ? nullptr : &At(node->m_next); }
    Node* Prev(const Node* node) { return node->m_prev == kNoSlot ? nullptr : &At(node->m_prev); }

    // Frees the node, not its data. The node is found through the cache, so it is always the
    // cached node when it goes; its neighbour takes its place in the cache.
    void RemoveData(int index)
    {
        Node* node = GetItem(index);
        if (node == nullptr) {
            return;
        }
        const uint32_t slot = m_cachedSlot;
        const uint32_t previous = node->m_prev;
        const uint32_t next = node->m_next;
        if (previous != kNoSlot) {
            At(previous).m_next = next;
        } else {
            m_first = next;
        }
        if (next != kNoSlot) {
            At(next).m_prev = previous;
        } else {
            m_last = previous;
        }
        --m_numItems;

        if (m_numItems == 0) {
            m_cached = nullptr;
            m_cachedSlot = kNoSlot;
            m_cachedIndex = -1;
        } else if (index == 0) {
            SetCache(m_first, 0);
        } else {
            SetCache(previous, index - 1);
        }
        FreeNode(slot);
        CheckCache();
    }

    bool ValidIndex(int index) const { return index >= 0 && index < m_numItems; }
    int Size() const { return m_numItems; }
    int CachedIndex() const { return m_cachedIndex; }

    void Empty()
    {
        if constexpr (!std::is_trivially_destructible_v<Node>) {
            for (uint32_t slot = m_first; slot != kNoSlot;) {
                const uint32_t next = At(slot).m_next;
                std::destroy_at(&At(slot));
                slot = next;
            }
        }
        m_blocks.clear();
        m_slotsMade = 0;
        m_freeSlots = kNoSlot;
        m_first = kNoSlot;
        m_last = kNoSlot;
        m_cached = nullptr;
        m_cachedSlot = kNoSlot;
        m_cachedIndex = -1;
        m_numItems = 0;
    }

    // For lists that own the items they point to.
    void EmptyAndDelete()
        requires std::is_pointer_v<T>
    {
        for (uint32_t slot = m_first; slot != kNoSlot; slot = At(slot).m_next) {
            DeleteOwnedItem(At(slot).m_data);
        }
        Empty();
    }

private:
    // Blocks double from 16 slots up to kLargestBlock, then stay at that size, so a small list
    // costs little and a long one wastes at most one block's worth of untouched memory.
    static constexpr uint32_t kFirstBlock = 16;
    static constexpr uint32_t kDoublings = 12;
    static constexpr uint32_t kLargestBlock = kFirstBlock << kDoublings;
    static constexpr uint32_t kGrowingSlots = kFirstBlock * ((1u << kDoublings) - 1);

    // Raw storage: a node is only constructed when its slot is taken, so a block costs memory
    // only as far as it is used.
    struct alignas(Node) Storage {
        std::byte bytes[sizeof(Node)];
    };

    Node& At(uint32_t slot)
    {
        uint32_t block;
        uint32_t offset;
        if (slot < kGrowingSlots) {
            block = static_cast<uint32_t>(std::bit_width(slot / kFirstBlock + 1)) - 1;
            offset = slot - kFirstBlock * ((1u << block) - 1);
        } else {
            block = kDoublings + (slot - kGrowingSlots) / kLargestBlock;
            offset = (slot - kGrowingSlots) % kLargestBlock;
        }
        return *std::launder(reinterpret_cast<Node*>(&m_blocks[block][offset]));
    }

    uint32_t NewNode(T item, uint32_t next, uint32_t previous)
    {
        uint32_t slot = m_freeSlots;
        if (slot != kNoSlot) {
            m_freeSlots = At(slot).m_next;
        } else {
            const uint32_t block = static_cast<uint32_t>(m_blocks.size());
            const uint32_t capacity = block == 0 ? 0
                                      : block <= kDoublings
                                          ? kFirstBlock * ((1u << block) - 1)
                                          : kGrowingSlots + (block - kDoublings) * kLargestBlock;
            if (m_slotsMade == capacity) {
                const uint32_t size = block < kDoublings ? kFirstBlock << block : kLargestBlock;
                m_blocks.push_back(std::make_unique_for_overwrite<Storage[]>(size));
            }
            slot = m_slotsMade++;
        }
        std::construct_at(&At(slot), Node{item, next, previous});
        return slot;
    }

    void FreeNode(uint32_t slot)
    {
        Node& node = At(slot);
        std::destroy_at(&node);
        // The slot's first bytes keep the free chain; the node is gone.
        std::construct_at(&node, Node{T{}, m_freeSlots, kNoSlot});
        m_freeSlots = slot;
    }

    void SetCache(uint32_t slot, int index)
    {
        m_cachedSlot = slot;
        m_cached = &At(slot);
        m_cachedIndex = index;
    }

    void InsertIntoEmpty(T item)
    {
        const uint32_t slot = NewNode(item, kNoSlot, kNoSlot);
        m_first = slot;
        m_last = slot;
        SetCache(slot, 0);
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

    std::vector<std::unique_ptr<Storage[]>> m_blocks;
    uint32_t m_slotsMade = 0;        // slots handed out from the blocks so far
    uint32_t m_freeSlots = kNoSlot;  // chain of freed slots, through m_next

    uint32_t m_first = kNoSlot;
    uint32_t m_last = kNoSlot;
    Node* m_cached = nullptr;         // the node last visited
    uint32_t m_cachedSlot = kNoSlot;  // its slot
    int m_cachedIndex = -1;           // its index; -1 when the list is empty
    int m_numItems = 0;
};
