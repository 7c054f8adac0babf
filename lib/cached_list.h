#pragma once

#include "lib/debug_utils.h"
#include "lib/owned_item.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

template <class T>
struct CachedListNode {
    T m_data;
};

// A doubly linked list addressed by index. It remembers the node it visited last, so walking it
// by index, forwards or backwards, costs one step per item, and any other index costs at most
// half the list. The list owns its nodes, not the data in them.
//
// Nodes live in blocks the list owns, one slot each, and never move. A node holds only its
// data: the links between nodes are 32-bit slot numbers kept apart from the nodes, and most of
// them are not kept at all. A node's links are implicit while they follow the slots, the next
// node in the next slot and the previous one in the slot before (the first and the last node
// end the chain); only a node whose links differ from that has them written down, in link
// pages the list makes when a slot in their range first needs one. A list built by appending,
// as a file load builds a document, has no link pages, so a node of pointer-sized data takes
// 8 bytes; an edited list pays 8 bytes more for each node the edits moved out of order, never
// more than 16 bytes a node and a pointer for each link page. Freed slots are reused, and all
// of them start over in slot order once the list is empty; blocks go with Empty.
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
            InsertIntoEmpty(std::move(item));
            return;
        }
        const uint32_t last = m_last;
        const uint32_t slot = FreeSlot();
        if (m_linkPages.empty() && slot == last + 1) {
            // A new slot after the old last one, in a list with no links written down: how a
            // file load builds a list. Both nodes follow their slots; nothing is written.
            TakeSlot(slot, std::move(item));
            m_last = slot;
        } else {
            const LinkChange lastChange =
                PrepareLinks(last, {slot, PrevSlot(last)}, m_first, slot);
            const LinkChange slotChange = PrepareLinks(slot, {kNoSlot, last}, m_first, slot);
            TakeSlot(slot, std::move(item));
            m_last = slot;
            Apply(lastChange);
            Apply(slotChange);
        }
        ++m_numItems;
        CheckCache();
    }

    void PutDataAtStart(T item)
    {
        if (m_numItems == 0) {
            InsertIntoEmpty(std::move(item));
            return;
        }
        const uint32_t first = m_first;
        const uint32_t slot = FreeSlot();
        if (m_linkPages.empty() && slot + 1 == first) {
            TakeSlot(slot, std::move(item));  // the slot just before the first: nothing to write
            m_first = slot;
        } else {
            const LinkChange firstChange =
                PrepareLinks(first, {NextSlot(first), slot}, slot, m_last);
            const LinkChange slotChange = PrepareLinks(slot, {first, kNoSlot}, slot, m_last);
            TakeSlot(slot, std::move(item));
            m_first = slot;
            Apply(firstChange);
            Apply(slotChange);
        }
        ++m_cachedIndex;
        ++m_numItems;
        CheckCache();
    }

    // Inserts before the item now at `index`; the new node becomes the cached one. An index at
    // or past the end appends.
    void PutDataAtIndex(T item, int index)
    {
        if (index == 0) {
            PutDataAtStart(std::move(item));
            return;
        }
        if (index >= m_numItems) {
            PutData(std::move(item));
            return;
        }
        if (!ValidIndex(index)) [[unlikely]] {
            ReleaseAssert(false, "PutDataAtIndex: GetItem failed");
            return;  // a negative index, once assertions are silenced: nothing is stored
        }
        // Index 0 went to PutDataAtStart, so the node has a predecessor; neither end moves.
        const uint32_t atSlot = SlotAt(index);
        const uint32_t slot = FreeSlot();
        Links* atEntry = LinkEntry(atSlot);
        const Links atLinks = ReadLinks(atEntry, atSlot);
        const uint32_t previous = atLinks.prev;
        Links* previousEntry = LinkEntry(previous);
        const LinkChange previousChange =
            PrepareLinks(previousEntry, previous,
                         {slot, ReadLinks(previousEntry, previous).prev}, m_first, m_last);
        const LinkChange atChange =
            PrepareLinks(atEntry, atSlot, {atLinks.next, slot}, m_first, m_last);
        const LinkChange slotChange = PrepareLinks(slot, {atSlot, previous}, m_first, m_last);
        Node* node = TakeSlot(slot, std::move(item));
        Apply(previousChange);
        Apply(atChange);
        Apply(slotChange);
        m_cached = node;
        m_cachedSlot = slot;
        m_cachedIndex = index;
        ++m_numItems;
        CheckCache();
    }

    // Null for an index that is not valid, and the cache is left alone.
    Node* GetItem(int index)
    {
        if (!ValidIndex(index)) {
            return nullptr;
        }
        if (index != m_cachedIndex) {
            SetCache(SlotAt(index), index);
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
        if (!ValidIndex(index)) {
            return;
        }
        const uint32_t slot = SlotAt(index);
        const Links links = LinksOf(slot);
        const uint32_t previous = links.prev;
        const uint32_t next = links.next;
        const uint32_t first = previous == kNoSlot ? next : m_first;
        const uint32_t last = next == kNoSlot ? previous : m_last;
        LinkChange previousChange;
        LinkChange nextChange;
        if (previous != kNoSlot) {
            Links* entry = LinkEntry(previous);
            previousChange = PrepareLinks(entry, previous,
                                          {next, ReadLinks(entry, previous).prev}, first, last);
        }
        if (next != kNoSlot) {
            Links* entry = LinkEntry(next);
            nextChange =
                PrepareLinks(entry, next, {ReadLinks(entry, next).next, previous}, first, last);
        }
        m_first = first;
        m_last = last;
        --m_numItems;
        FreeNode(slot);

        if (m_numItems == 0) {
            // No node is left to link or to keep a slot: the slots start over from the first.
            m_linkPages.clear();
            m_freeSlots = kNoSlot;
            m_slotsMade = 0;
            m_cached = nullptr;
            m_cachedSlot = kNoSlot;
            m_cachedIndex = -1;
            return;
        }
        Apply(previousChange);
        Apply(nextChange);
        if (index == 0) {
            SetCache(m_first, 0);
        } else {
            SetCache(previous, index - 1);
        }
        CheckCache();
    }

    bool ValidIndex(int index) const { return index >= 0 && index < m_numItems; }
    int Size() const { return m_numItems; }
    int CachedIndex() const { return m_cachedIndex; }

    void Empty()
    {
        if constexpr (!std::is_trivially_destructible_v<Node>) {
            for (uint32_t slot = m_first; slot != kNoSlot; slot = NextSlot(slot)) {
                std::destroy_at(&At(slot));
            }
        }
        m_blocks.clear();
        m_linkPages.clear();
        m_capacity = 0;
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
        for (uint32_t slot = m_first; slot != kNoSlot; slot = NextSlot(slot)) {
            DeleteOwnedItem(At(slot).m_data);
        }
        Empty();
    }

    // The bytes the link pages take: none for a list whose nodes follow their slots.
    size_t LinkBytesForTesting() const
    {
        size_t bytes = 0;
        for (size_t page = 0; page < m_linkPages.size(); ++page) {
            bytes += m_linkPages[page] ? PageSlots(page) * sizeof(Links) : 0;
        }
        return bytes;
    }

private:
    // Blocks double from 16 slots up to kLargestBlock, then stay at that size, so a small list
    // costs little and a long one wastes at most one block's worth of untouched memory.
    static constexpr uint32_t kFirstBlock = 16;
    static constexpr uint32_t kDoublings = 12;
    static constexpr uint32_t kLargestBlock = kFirstBlock << kDoublings;
    static constexpr uint32_t kGrowingSlots = kFirstBlock * ((1u << kDoublings) - 1);

    // Each link page covers kPageSlots slots, 1 KiB of links: an edit in a long list pays for
    // about one page. While the blocks hold fewer slots than a page, the first page covers
    // only the slots they hold and grows with them, so a short list's links never take more
    // than 8 bytes a slot.
    static constexpr uint32_t kPageBits = 7;
    static constexpr uint32_t kPageSlots = 1u << kPageBits;

    // A slot's written-down links. Equal links mark a slot of a page whose links are implicit:
    // a node's neighbours are two nodes, unless it is the only one, whose links are implicit.
    // So a new page, all zeros, is all implicit. A slot that is free means nothing.
    struct Links {
        uint32_t next;
        uint32_t prev;

        bool Written() const { return next != prev; }
    };

    // Raw storage: a node is only constructed when its slot is taken, so a block costs memory
    // only as far as it is used. A free slot holds the next free slot instead.
    struct alignas(std::max(alignof(Node), alignof(uint32_t))) Storage {
        std::byte bytes[std::max(sizeof(Node), sizeof(uint32_t))];
    };

    Storage& StorageAt(uint32_t slot)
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
        return m_blocks[block][offset];
    }

    Node& At(uint32_t slot)
    {
        return *std::launder(reinterpret_cast<Node*>(StorageAt(slot).bytes));
    }

    // The slot of the node at a valid index, found from the nearest of the cached node, the
    // first and the last; the cache is left for the caller to set.
    uint32_t SlotAt(int index) const
    {
        uint32_t slot = m_cachedSlot;
        int at = m_cachedIndex;
        if (index <= m_cachedIndex / 2) {
            slot = m_first;
            at = 0;
        } else if (m_numItems - index < index - m_cachedIndex) {
            slot = m_last;
            at = m_numItems - 1;
        }
        for (; at < index; ++at) {
            slot = NextSlot(slot);
        }
        for (; at > index; --at) {
            slot = PrevSlot(slot);
        }
        return slot;
    }

    uint32_t PageSlots(size_t page) const
    {
        return page == 0 ? std::min(kPageSlots, m_capacity) : kPageSlots;
    }

    // Where a slot's links are written down, or null when no page covers it yet.
    Links* LinkEntry(uint32_t slot) const
    {
        const size_t page = slot >> kPageBits;
        if (page >= m_linkPages.size() || m_linkPages[page] == nullptr) {
            return nullptr;
        }
        return &m_linkPages[page][slot & (kPageSlots - 1)];
    }

    // A node's links written down, or null when they are implicit.
    const Links* WrittenLinks(uint32_t slot) const
    {
        const Links* entry = LinkEntry(slot);
        return entry != nullptr && entry->Written() ? entry : nullptr;
    }

    // The links a node in `slot` has when they are implicit, with the ends at `first` and
    // `last`, or where they are now.
    static Links ImplicitLinks(uint32_t slot, uint32_t first, uint32_t last)
    {
        return {slot == last ? kNoSlot : slot + 1, slot == first ? kNoSlot : slot - 1};
    }
    Links ImplicitLinks(uint32_t slot) const { return ImplicitLinks(slot, m_first, m_last); }

    // A node's links, from its entry (or null) in the link pages.
    Links ReadLinks(const Links* entry, uint32_t slot) const
    {
        return entry != nullptr && entry->Written() ? *entry : ImplicitLinks(slot);
    }

    Links LinksOf(uint32_t slot) const { return ReadLinks(LinkEntry(slot), slot); }

    uint32_t NextSlot(uint32_t slot) const
    {
        const Links* written = WrittenLinks(slot);
        return written != nullptr ? written->next : slot == m_last ? kNoSlot : slot + 1;
    }

    uint32_t PrevSlot(uint32_t slot) const
    {
        const Links* written = WrittenLinks(slot);
        return written != nullptr ? written->prev : slot == m_first ? kNoSlot : slot - 1;
    }

    // New links for a node, judged against the ends the list will have: implicit, or to be
    // written down. Making the page they are written to is the only step of a change of links
    // that can fail, so an operation prepares all its changes, and takes its slot, before it
    // makes any of them: when memory runs out the list is as it was.
    struct LinkChange {
        Links* entry = nullptr;  // null for implicit links of a slot no page covers: no change
        Links links{};           // what the entry becomes: equal links for implicit ones
    };

    // `entry` is the slot's entry, or null when no page covered it when it was looked up; the
    // page may have been made since, for another slot, and is all implicit then.
    LinkChange PrepareLinks(Links* entry, uint32_t slot, Links links, uint32_t first,
                            uint32_t last)
    {
        const Links implicit = ImplicitLinks(slot, first, last);
        if (links.next == implicit.next && links.prev == implicit.prev) {
            return {entry, {0, 0}};
        }
        if (entry == nullptr) [[unlikely]] {
            entry = NewLinkEntry(slot);
        }
        return {entry, links};
    }

    LinkChange PrepareLinks(uint32_t slot, Links links, uint32_t first, uint32_t last)
    {
        return PrepareLinks(LinkEntry(slot), slot, links, first, last);
    }

    static void Apply(const LinkChange& change)
    {
        if (change.entry != nullptr) {
            *change.entry = change.links;
        }
    }

    // Makes the link page that covers a slot, unless it is made already.
    [[gnu::noinline]] Links* NewLinkEntry(uint32_t slot)
    {
        const size_t page = slot >> kPageBits;
        if (page >= m_linkPages.size()) {
            m_linkPages.resize(page + 1);
        } else if (m_linkPages[page] != nullptr) {
            return &m_linkPages[page][slot & (kPageSlots - 1)];
        }
        const uint32_t size = PageSlots(page);
        m_linkPages[page] = std::make_unique<Links[]>(size);
        return &m_linkPages[page][slot & (kPageSlots - 1)];
    }

    // Before a new block: a first page smaller than the rest grows to cover its slots too.
    void GrowFirstPage(uint32_t oldSize, uint32_t newSize)
    {
        if (m_linkPages.empty() || m_linkPages[0] == nullptr || oldSize == newSize) {
            return;
        }
        auto page = std::make_unique<Links[]>(newSize);
        std::copy_n(m_linkPages[0].get(), oldSize, page.get());
        m_linkPages[0] = std::move(page);
    }

    // The slot the next node takes, with a block made for it when it needs one.
    uint32_t FreeSlot()
    {
        if (m_freeSlots != kNoSlot) {
            return m_freeSlots;
        }
        if (m_slotsMade == m_capacity) [[unlikely]] {
            NewBlock();
        }
        return m_slotsMade;
    }

    // Stores the item in the slot FreeSlot gave; its links are for the caller to set.
    Node* TakeSlot(uint32_t slot, T item)
    {
        Storage& storage = StorageAt(slot);
        const bool reused = slot == m_freeSlots;
        uint32_t nextFree = kNoSlot;
        if (reused) {
            std::memcpy(&nextFree, storage.bytes, sizeof(nextFree));
        }
        Node* node =
            std::construct_at(reinterpret_cast<Node*>(storage.bytes), Node{std::move(item)});
        if (reused) {
            m_freeSlots = nextFree;
        } else {
            ++m_slotsMade;
        }
        return node;
    }

    [[gnu::noinline]] void NewBlock()
    {
        const uint32_t block = static_cast<uint32_t>(m_blocks.size());
        const uint32_t size = block < kDoublings ? kFirstBlock << block : kLargestBlock;
        auto storage = std::make_unique_for_overwrite<Storage[]>(size);
        GrowFirstPage(PageSlots(0), std::min(kPageSlots, m_capacity + size));
        m_blocks.push_back(std::move(storage));
        m_capacity += size;
    }

    void FreeNode(uint32_t slot)
    {
        std::destroy_at(&At(slot));
        // The slot's first bytes keep the free chain; the node is gone.
        std::memcpy(StorageAt(slot).bytes, &m_freeSlots, sizeof(m_freeSlots));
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
        // A lone node's links are implicit, and an empty list has no link pages to clear.
        const uint32_t slot = FreeSlot();
        TakeSlot(slot, std::move(item));
        m_first = slot;
        m_last = slot;
        SetCache(slot, 0);
        m_numItems = 1;
        CheckCache();
    }

    // The assertions are called only when they fail: a call that cannot be inlined would
    // otherwise cost each operation more than its work.
    void CheckCache() const
    {
        if (m_numItems == 0) {
            return;
        }
        if (m_cachedIndex < 0 || m_cachedIndex >= m_numItems) [[unlikely]] {
            ReleaseAssert(false, "Bad m_cachedIndex");
        }
        if (m_cached == nullptr) [[unlikely]] {
            ReleaseAssert(false, "Bad m_cached");
        }
    }

    std::vector<std::unique_ptr<Storage[]>> m_blocks;
    std::vector<std::unique_ptr<Links[]>> m_linkPages;  // null for a page not yet needed
    uint32_t m_capacity = 0;         // slots the blocks hold
    uint32_t m_slotsMade = 0;        // slots handed out from the blocks so far
    uint32_t m_freeSlots = kNoSlot;  // chain of freed slots, through their storage

    uint32_t m_first = kNoSlot;
    uint32_t m_last = kNoSlot;
    Node* m_cached = nullptr;         // the node last visited
    uint32_t m_cachedSlot = kNoSlot;  // its slot
    int m_cachedIndex = -1;           // its index; -1 when the list is empty
    int m_numItems = 0;
};
