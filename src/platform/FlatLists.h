// Many short lists laid end to end in one array, each with the same room: in a
// big city reading one list costs its own cache lines alone, with no list header
// to fetch first. When a list outgrows the room, every list gets twice as much,
// keeping its items in their order, so a list that once held many never
// allocates again. Room past a list's count is left unwritten, so lists nothing
// is put in cost address space, not memory.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

template <class T>
class FlatLists {
  public:
    explicit FlatLists(size_t room = 16) : room_(room) {}

    // `lists` empty lists, each with the room the lists had.
    void Reset(size_t lists) {
        counts_.assign(lists, 0);
        items_ = std::make_unique_for_overwrite<T[]>(lists * room_);
    }
    size_t size() const { return counts_.size(); }

    std::span<T> Of(size_t list) { return {items_.get() + list * room_, counts_[list]}; }
    std::span<const T> Of(size_t list) const { return {items_.get() + list * room_, counts_[list]}; }

    void Add(size_t list, const T& item) {
        if (counts_[list] == room_) Widen();
        items_[list * room_ + counts_[list]++] = item;
    }
    // Keeps the list's first `count` items.
    void Shorten(size_t list, size_t count) { counts_[list] = static_cast<uint32_t>(count); }

  private:
    void Widen() {
        const size_t room = room_ * 2;
        auto wider = std::make_unique_for_overwrite<T[]>(counts_.size() * room);
        for (size_t list = 0; list < counts_.size(); ++list)
            std::copy_n(items_.get() + list * room_, counts_[list], wider.get() + list * room);
        items_ = std::move(wider);
        room_ = room;
    }

    std::unique_ptr<T[]> items_;  // list l: items_[l * room_ ..] with counts_[l] items
    std::vector<uint32_t> counts_;
    size_t room_;
};
