#pragma once
// Shared by the action manager, the scheduler and the event dispatcher, which
// all mark entries during a pass and drop them once it is over.
#include <cstddef>
#include <utility>
#include <vector>

namespace pf::detail {

/// Drops the elements for which marked(element) holds, keeping the order of the rest.
/// The dropped ones die only after the list is whole again: a callback they hold
/// may own the last reference to a node whose destructor calls back into the list's owner.
template <class T, class Marked>
void removeMarked(std::vector<T>& list, Marked marked) {
    std::vector<T> dropped;
    size_t keep = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        if (marked(list[i])) {
            dropped.push_back(std::move(list[i]));
            continue;
        }
        // Never onto itself: a self-moved std::weak_ptr comes out empty.
        if (keep != i) list[keep] = std::move(list[i]);
        ++keep;
    }
    list.resize(keep);
}

}  // namespace pf::detail
