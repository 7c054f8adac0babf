#pragma once

#include "lib/owned_item.h"

#include <memory>
#include <type_traits>
#include <utility>

// A growable array, also used as a stack. Items in use are always at the front; the array
// doubles when full, so adding n items copies fewer than 2n.
template <class T>
class DArray {
public:
    DArray() = default;
    DArray(const DArray&) = delete;
    DArray& operator=(const DArray&) = delete;

    // Returns the index the item was stored at.
    int PutData(T item)
    {
        if (m_numItems == m_arraySize) {
            Grow();
        }
        m_array[m_numItems] = item;
        return m_numItems++;
    }

    // The last item, removed; null or zero when the array is empty.
    T Pop()
    {
        if (m_numItems == 0) {
            return T{};
        }
        return m_array[--m_numItems];
    }

    T GetData(int index) const { return m_array[index]; }
    int Size() const { return m_numItems; }
    int Capacity() const { return m_arraySize; }

    void Empty()
    {
        m_array.reset();
        m_arraySize = 0;
        m_numItems = 0;
    }

    // For arrays that own the items they point to.
    void EmptyAndDelete()
        requires std::is_pointer_v<T>
    {
        for (int index = 0; index < m_numItems; ++index) {
            if (m_array[index] != nullptr) {
                DeleteOwnedItem(m_array[index]);
            }
        }
        Empty();
    }

private:
    void Grow()
    {
        const int newSize = m_arraySize == 0 ? 1 : m_arraySize * 2;
        auto newArray = std::make_unique<T[]>(newSize);
        for (int index = 0; index < m_arraySize; ++index) {
            newArray[index] = std::move(m_array[index]);
        }
        m_array = std::move(newArray);
        m_arraySize = newSize;
    }

    int m_arraySize = 0;  // capacity
    int m_numItems = 0;
    std::unique_ptr<T[]> m_array;
};
