// A fixed list of the program's data, shown by index in the dialogs.
#pragma once

#include <cstdint>

template <class T>
struct Table {
    const T* items;
    int count;

    bool Has(int32_t i) const { return i >= 0 && i < count; }
    const T& operator[](int32_t i) const { return items[i]; }
    const T* begin() const { return items; }
    const T* end() const { return items + count; }
    // The highest index, as option.ini's range of the setting that picks from it.
    int32_t Last() const { return count - 1; }
};

template <class T, int N>
constexpr Table<T> MakeTable(const T (&items)[N]) { return Table<T>{items, N}; }
