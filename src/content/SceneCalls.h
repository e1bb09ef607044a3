// Scene wiring: a button or a timeline signal calls a public operation of a
// component by handle, so the call does nothing once the component is gone.
#pragma once

#include <functional>
#include <type_traits>

#include "platform/Object.h"

template <class T, class... Params, class... Args>
std::function<void()> CallOn(T& target, void (T::*operation)(Params...), Args... args) {
    return [ref = Ref<T>(target), operation, args...] {
        if (T* t = ref.get()) (t->*operation)(args...);
    };
}
