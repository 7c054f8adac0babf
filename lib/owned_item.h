#pragma once

#include <type_traits>

// Frees an item that a container was told it owns. Strings are character arrays made with
// new[], so they go back with delete[]; every other pointer was made with new.
template <class T>
void DeleteOwnedItem(T* item)
{
    if constexpr (std::is_same_v<std::remove_cv_t<T>, char>) {
        delete[] item;
    } else {
        delete item;
    }
}
