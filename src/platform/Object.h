// Base of everything the engine owns (objects and components), and Ref<T>: a
// handle that reads as empty once its target is destroyed, instead of dangling.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

class Object;

// One slot per live engine object. A slot is reused after destroy, but with a
// new generation number, so an old handle never resolves to the new occupant.
class ObjectTable {
public:
    struct Handle {
        uint32_t index = 0;
        uint32_t generation = 0;  // 0 means "no object"
    };
    static Handle Register(Object* object);
    static void Unregister(Handle handle);
    static Object* Resolve(Handle handle) {
        if (handle.generation == 0 || handle.index >= size_) return nullptr;
        const Slot& s = slots_[handle.index];
        return s.generation == handle.generation ? s.object : nullptr;
    }

private:
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 0;
        uint32_t nextFree = 0;
    };
    static inline Slot* slots_ = nullptr;
    static inline uint32_t size_ = 0;
    static inline uint32_t capacity_ = 0;
    static inline uint32_t freeHead_ = UINT32_MAX;
    static inline uint32_t nextGeneration_ = 1;
};

class Object {
public:
    Object() : handle_(ObjectTable::Register(this)) {}
    virtual ~Object() { ObjectTable::Unregister(handle_); }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectTable::Handle handle() const { return handle_; }
    // True from the moment Destroy is requested; the object goes at the end of the frame.
    bool destroyRequested() const { return destroyRequested_; }

private:
    friend class Engine;
    ObjectTable::Handle handle_;
    bool destroyRequested_ = false;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target) handle_ = static_cast<const Object*>(target)->handle();
    }
    Ref(T& target) : Ref(&target) {}
    template <class U>
        requires std::is_base_of_v<T, U>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const { return static_cast<T*>(ObjectTable::Resolve(handle_)); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }
    void reset() { handle_ = {}; }

private:
    ObjectTable::Handle handle_;
};
