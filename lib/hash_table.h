#pragma once

#include "lib/debug_utils.h"
#include "lib/owned_item.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>
#include <utility>

// A table keyed by strings compared without regard to (ASCII) case, with open addressing and
// linear probing. It keeps owned copies of the keys, not the items. It is never more than half
// full, so probe runs stay short and every probe ends at a free slot.
//
// A key may be inserted more than once: both entries exist, and look-up finds the one inserted
// first, which is the first in probe order.
template <class T>
class HashTable {
public:
    HashTable() { AllocateSlots(kInitialSize); }
    HashTable(const HashTable&) = delete;
    HashTable& operator=(const HashTable&) = delete;
    ~HashTable() = default;

    // Returns the slot the entry went into.
    int PutData(const char* key, T item)
    {
        if (2 * m_slotsFree <= m_size) {
            Grow();
        }
        return Place(CopyKey(key), item);
    }

    // The slot of the first entry for `key` in probe order, or -1.
    int GetIndex(const char* key) const
    {
        for (int slot = Hash(key) & m_mask; m_keys[slot] != nullptr; slot = (slot + 1) & m_mask) {
            if (CompareNoCase(m_keys[slot].get(), key) == 0) {
                return slot;
            }
        }
        return -1;
    }

    // Look-up by key always names its default, so it takes two arguments and look-up by slot
    // one: even when T is an integer no call can mean both.
    T GetData(const char* key, T defaultValue) const
    {
        const int slot = GetIndex(key);
        return slot >= 0 ? m_data[slot] : defaultValue;
    }

    void RemoveData(const char* key)
    {
        const int slot = GetIndex(key);
        if (slot >= 0) {
            FreeSlot(slot, [](int, int) {});
        }
    }

    // Walking all entries in slot order: every slot below Size() for which ValidIndex holds.
    int Size() const { return m_size; }
    bool ValidIndex(int slot) const { return slot >= 0 && slot < m_size && m_keys[slot] != nullptr; }
    const char* GetName(int slot) const { return m_keys[slot].get(); }
    T GetData(int slot) const { return m_data[slot]; }

    // Frees every key; the number of slots stays.
    void Empty()
    {
        for (int slot = 0; slot < m_size; ++slot) {
            m_keys[slot].reset();
            m_data[slot] = T{};
        }
        m_slotsFree = m_size;
    }

    // For tables that own the items they point to.
    void EmptyAndDelete()
        requires std::is_pointer_v<T>
    {
        for (int slot = 0; slot < m_size; ++slot) {
            if (m_keys[slot] != nullptr) {
                DeleteOwnedItem(m_data[slot]);
            }
        }
        Empty();
    }

    // 16 bits. Clearing bit 5 folds lower-case letters onto upper case, so keys that differ
    // only in case start their probe in the same slot. FNV-1a spreads names that share most of
    // their characters ("TabSize.cpp", "TabSize.py"), which a sum of character differences
    // piles into one long probe run.
    static int Hash(const char* key)
    {
        uint32_t hash = 2166136261u;
        for (const auto* c = reinterpret_cast<const unsigned char*>(key); *c != 0; ++c) {
            hash = (hash ^ (*c & 0xDFu)) * 16777619u;
        }
        return static_cast<int>((hash ^ (hash >> 16)) & 0xFFFFu);
    }

    // Orders strings as if ASCII letters were lower case.
    static int CompareNoCase(const char* a, const char* b)
    {
        for (;; ++a, ++b) {
            const int difference = FoldCase(*a) - FoldCase(*b);
            if (difference != 0 || *a == 0) {
                return difference;
            }
        }
    }

protected:
    using KeyCopy = std::unique_ptr<char[]>;

    static KeyCopy CopyKey(const char* key)
    {
        const size_t length = strlen(key);
        KeyCopy copy(new char[length + 1]);
        memcpy(copy.get(), key, length + 1);
        return copy;
    }

    // New, empty arrays of `size` slots (a power of two).
    void AllocateSlots(int size)
    {
        m_keys = std::make_unique<KeyCopy[]>(size);
        m_data = std::make_unique<T[]>(size);
        m_size = size;
        m_mask = size - 1;
        m_slotsFree = size;
    }

    // Stores the entry in the first free slot from the key's own.
    int Place(KeyCopy key, T item)
    {
        int slot = Hash(key.get()) & m_mask;
        while (m_keys[slot] != nullptr) {
            slot = (slot + 1) & m_mask;
        }
        m_keys[slot] = std::move(key);
        m_data[slot] = item;
        --m_slotsFree;
        return slot;
    }

    // Doubles the table, calling onPlaced(oldSlot, newSlot) for every entry. The old slots are
    // taken in probe order, starting after a free slot so that no run is split at the wrap: of
    // two equal keys, the one found first stays the one found first.
    template <class OnPlaced>
    void Resize(OnPlaced onPlaced)
    {
        const int oldSize = m_size;
        const int oldMask = m_mask;
        auto oldKeys = std::move(m_keys);
        auto oldData = std::move(m_data);
        AllocateSlots(oldSize * 2);

        int start = 0;
        while (oldKeys[start] != nullptr) {
            ++start;
        }
        for (int step = 1; step <= oldSize; ++step) {
            const int oldSlot = (start + step) & oldMask;
            if (oldKeys[oldSlot] != nullptr) {
                onPlaced(oldSlot, Place(std::move(oldKeys[oldSlot]), oldData[oldSlot]));
            }
        }
    }

    // Frees a used slot, calling onMoved(from, to) for every entry that moves. Look-up stops at
    // the first free slot, so a hole in a probe run would hide the keys after it: each entry of
    // the rest of the run is placed again from its own slot, which moves it into the hole or
    // leaves it where it was.
    template <class OnMoved>
    void FreeSlot(int slot, OnMoved onMoved)
    {
        m_keys[slot].reset();
        m_data[slot] = T{};
        ++m_slotsFree;
        for (int next = (slot + 1) & m_mask; m_keys[next] != nullptr; next = (next + 1) & m_mask) {
            KeyCopy key = std::move(m_keys[next]);
            const T item = m_data[next];
            m_data[next] = T{};
            ++m_slotsFree;
            const int placed = Place(std::move(key), item);
            if (placed != next) {
                onMoved(next, placed);
            }
        }
    }

    static constexpr int kInitialSize = 4;
    static constexpr int kSizeLimit = 65536;

    std::unique_ptr<KeyCopy[]> m_keys;  // null marks a free slot
    std::unique_ptr<T[]> m_data;        // parallel to m_keys
    int m_slotsFree = 0;
    int m_size = 0;  // a power of two
    int m_mask = 0;  // m_size - 1

private:
    void Grow()
    {
        ReleaseAssert(m_size < kSizeLimit, "Hashtable grew too large");
        Resize([](int, int) {});
    }

    static int FoldCase(char c)
    {
        const auto value = static_cast<unsigned char>(c);
        return value >= 'A' && value <= 'Z' ? value + ('a' - 'A') : value;
    }
};
