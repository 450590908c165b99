// QuickSort: the in-place sort of the draw list and the data tables, with the middle element as pivot.
#pragma once

#include <utility>

#include "engine/core/types.h"

namespace lumora {

// Sorts data[0..count) ascending by less(a, b); equal keys end in no particular order. Recurses into the
// smaller part only, so the depth stays logarithmic.
template <typename T, typename Less>
void QuickSort(T* data, i32 count, Less less) {
    i32 low = 0;
    i32 high = count - 1;
    while (low < high) {
        T pivot = data[low + (high - low) / 2];
        i32 i = low;
        i32 j = high;
        while (i <= j) {
            while (less(data[i], pivot))
                ++i;
            while (less(pivot, data[j]))
                --j;
            if (i <= j) {
                if (i != j)
                    std::swap(data[i], data[j]);
                ++i;
                --j;
            }
        }
        if (j - low < high - i) {
            QuickSort(data + low, j - low + 1, less);
            low = i;
        } else {
            QuickSort(data + i, high - i + 1, less);
            high = j;
        }
    }
}

}  // namespace lumora
