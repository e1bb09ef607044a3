// Whether a component is of a kind, asked of every component of every object on each
// frame's walks of the scene. A dynamic_cast that fails walks the type's bases comparing
// their names, so each type of component is told once and remembered by its type.
#pragma once

#include <typeinfo>
#include <unordered_map>

#include "platform/Component.h"
#include "platform/GameObject.h"

// What `Tell` answers of a component, worked out once for each type of component.
template <auto Tell>
auto ToldOnce(const Component& component) {
    thread_local std::unordered_map<const std::type_info*, decltype(Tell(component))> told;
    const auto [at, first] = told.try_emplace(&typeid(component));
    if (first) at->second = Tell(component);
    return at->second;
}

template <class T>
bool IsOfKind(const Component& component) {
    return dynamic_cast<const T*>(&component) != nullptr;
}

template <class T>
bool IsA(const Component& component) {
    return ToldOnce<&IsOfKind<T>>(component);
}

// The object's first T that is not being destroyed, the one GetComponent finds.
template <class T>
const T* FirstOf(const GameObject& object) {
    for (const auto& component : object.components())
        if (!component->destroyRequested() && IsA<T>(*component)) return static_cast<const T*>(component.get());
    return nullptr;
}
