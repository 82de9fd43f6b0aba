#pragma once
// Shared by the director's draw list and the event dispatcher's ranking: both
// sort every frame (or every touch move), and std::stable_sort allocates its
// own buffer on every call.
#include <algorithm>
#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

namespace pf::detail {

/// Sorts v like std::stable_sort, merging through scratch, so nothing is allocated
/// once scratch has grown to v's size. Elements left in scratch are moved-from.
template <class T, class Less>
void stableSortWithBuffer(std::vector<T>& v, std::vector<T>& scratch, Less less) {
    if (std::is_sorted(v.begin(), v.end(), less)) return;  // the common frame
    const size_t n = v.size();
    scratch.resize(n);
    std::vector<T>* from = &v;
    std::vector<T>* to = &scratch;
    for (size_t width = 1; width < n; width *= 2) {
        for (size_t lo = 0; lo < n; lo += 2 * width) {
            const auto first = from->begin();
            const size_t mid = std::min(lo + width, n);
            const size_t hi = std::min(lo + 2 * width, n);
            // std::merge takes from the first run on ties: equal elements keep their order.
            std::merge(std::make_move_iterator(first + lo), std::make_move_iterator(first + mid),
                       std::make_move_iterator(first + mid), std::make_move_iterator(first + hi),
                       to->begin() + lo, less);
        }
        std::swap(from, to);
    }
    if (from != &v) std::move(from->begin(), from->end(), v.begin());
}

}  // namespace pf::detail
