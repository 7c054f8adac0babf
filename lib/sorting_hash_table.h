#pragma once

#include "lib/debug_utils.h"
#include "lib/hash_table.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <type_traits>

// A HashTable that also chains its used slots in ascending key order (ignoring case). Walk in
// key order from OrderedFirst() along OrderedNext(slot) until -1. Of equal keys, the newest
// comes first in the chain.
template <class T>
class SortingHashTable : private HashTable<T> {
    using Base = HashTable<T>;

public:
    SortingHashTable() { ResetChain(); }

    using Base::GetData;
    using Base::GetIndex;
    using Base::GetName;
    using Base::Size;
    using Base::ValidIndex;

    // Returns the slot the entry went into, or -1 when the table is full (see kSlotLimit) and the
    // assertion has been silenced.
    int PutData(const char* key, T item)
    {
        if (2 * this->m_slotsFree <= this->m_size && !Grow()) {
            return -1;
        }
        const int slot = this->Place(Base::CopyKey(key), item);
        Link(slot);
        return slot;
    }

    void RemoveData(const char* key)
    {
        const int slot = GetIndex(key);
        if (slot < 0) {
            return;
        }
        Redirect(slot, m_orderedNext[slot]);
        m_orderedNext[slot] = -1;
        this->FreeSlot(slot, [this](int from, int to) {
            m_orderedNext[to] = m_orderedNext[from];
            m_orderedNext[from] = -1;
            Redirect(from, to);
        });
    }

    void Empty()
    {
        Base::Empty();
        ResetChain();
    }

    void EmptyAndDelete()
        requires std::is_pointer_v<T>
    {
        Base::EmptyAndDelete();
        ResetChain();
    }

    int OrderedFirst() const { return m_orderedFirst; }
    int OrderedNext(int slot) const { return m_orderedNext[slot]; }

private:
    using SlotIndex = int16_t;

    // Slot indexes are 16-bit and -1 ends the chain, so the table stops at 32768 slots, which
    // hold 16384 keys.
    static constexpr int kSlotLimit = 32768;

    void ResetChain()
    {
        m_orderedNext = std::make_unique<SlotIndex[]>(this->m_size);
        std::fill_n(m_orderedNext.get(), this->m_size, SlotIndex{-1});
        m_orderedFirst = -1;
    }

    // After the last key that is less than the slot's key, so before any equal keys.
    void Link(int slot)
    {
        const char* key = GetName(slot);
        int previous = -1;
        for (int at = m_orderedFirst; at != -1 && Base::CompareNoCase(GetName(at), key) < 0;
             at = m_orderedNext[at]) {
            previous = at;
        }
        if (previous == -1) {
            m_orderedNext[slot] = m_orderedFirst;
            m_orderedFirst = static_cast<SlotIndex>(slot);
        } else {
            m_orderedNext[slot] = m_orderedNext[previous];
            m_orderedNext[previous] = static_cast<SlotIndex>(slot);
        }
    }

    // Points whatever linked to `from` at `to` instead.
    void Redirect(int from, int to)
    {
        if (m_orderedFirst == from) {
            m_orderedFirst = static_cast<SlotIndex>(to);
        }
        for (int slot = 0; slot < this->m_size; ++slot) {
            if (m_orderedNext[slot] == from) {
                m_orderedNext[slot] = static_cast<SlotIndex>(to);
            }
        }
    }

    // Doubles the table and rebuilds the chain in its old order.
    bool Grow()
    {
        ReleaseAssert(this->m_size < kSlotLimit, "Hashtable grew too large");
        if (this->m_size >= kSlotLimit) {
            return false;
        }
        const int oldFirst = m_orderedFirst;
        auto oldNext = std::move(m_orderedNext);
        auto newSlot = std::make_unique<SlotIndex[]>(this->m_size);
        this->Resize([&newSlot](int from, int to) { newSlot[from] = static_cast<SlotIndex>(to); });

        ResetChain();
        int previous = -1;
        for (int at = oldFirst; at != -1; at = oldNext[at]) {
            if (previous == -1) {
                m_orderedFirst = newSlot[at];
            } else {
                m_orderedNext[previous] = newSlot[at];
            }
            previous = newSlot[at];
        }
        return true;
    }

    SlotIndex m_orderedFirst = -1;
    std::unique_ptr<SlotIndex[]> m_orderedNext;  // per slot; -1 ends the chain and marks free slots
};
