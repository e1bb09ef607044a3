/*
 * Hands out table slots and takes them back, linking free ones through nextFree for reuse.
 */
#include "platform/Object.h"

#include <cstdlib>
#include <cstring>

ObjectTable::Handle ObjectTable::Register(Object* object) {
    uint32_t index;
    if (freeHead_ != UINT32_MAX) {
        index = freeHead_;
        freeHead_ = slots_[index].nextFree;
    } else {
        // Growing may move the slots, which handles survive because they hold an index.
        if (size_ == capacity_) {
            uint32_t grown = capacity_ ? capacity_ * 2 : 1024;
            auto* bigger = static_cast<Slot*>(std::realloc(slots_, sizeof(Slot) * grown));
            if (!bigger) std::abort();
            slots_ = bigger;
            capacity_ = grown;
        }
        index = size_++;
    }
    uint32_t generation = nextGeneration_++;
    // On wrap-around 0 is skipped, as it means no object.
    if (nextGeneration_ == 0) nextGeneration_ = 1;
    slots_[index] = Slot{object, generation, 0};
    return {index, generation};
}

void ObjectTable::Unregister(Handle handle) {
    if (handle.generation == 0 || handle.index >= size_) return;
    Slot& s = slots_[handle.index];
    // A stale handle must not free the slot's new occupant.
    if (s.generation != handle.generation) return;
    s = Slot{nullptr, 0, freeHead_};
    freeHead_ = handle.index;
}
