// The live instances of a component type (enabled, on an active object), in
// the order they came alive, for a reader that would otherwise walk every
// object of the scene each frame to find a few of them. A component joins in
// OnEnable and leaves in OnDisable, which destroy and the engine's reset both
// pass through, so the list never outlives its members.
#pragma once

#include <algorithm>
#include <vector>

template <class T>
class LiveList {
  public:
    static const std::vector<T*>& Live() { return members(); }

  protected:
    static void JoinLive(T* member) { members().push_back(member); }
    static void LeaveLive(T* member) { std::erase(members(), member); }

  private:
    static std::vector<T*>& members() {
        static std::vector<T*> list;
        return list;
    }
};
