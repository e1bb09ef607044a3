#include "platform/GameObject.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Log.h"

GameObject::GameObject(std::string objectName) : transform_(*this), name(std::move(objectName)) {}

GameObject::~GameObject() {
    // Components go first: their destructors may still look at the object.
    while (!components_.empty()) components_.pop_back();
}

GameObject& GameObject::Create(std::string objectName, GameObject* parent) {
    return Engine::Get().CreateObject(std::move(objectName), parent);
}

void GameObject::Destroy(GameObject* object) { Engine::Get().RequestDestroy(object); }
void GameObject::Destroy(Component* component) { Engine::Get().RequestDestroy(component); }

namespace {
std::string_view FirstSegment(std::string_view path, std::string_view& rest) {
    size_t slash = path.find('/');
    if (slash == std::string_view::npos) {
        rest = {};
        return path;
    }
    rest = path.substr(slash + 1);
    return path.substr(0, slash);
}
}  // namespace

GameObject* GameObject::FindByPath(std::string_view path) {
    std::string_view rest;
    std::string_view first = FirstSegment(path, rest);
    for (GameObject* root : Engine::Get().roots()) {
        if (root->name != first || root->destroyRequested()) continue;
        if (rest.empty()) return root;
        if (GameObject* found = root->Find(rest)) return found;
    }
    return nullptr;
}

GameObject* GameObject::Find(std::string_view path) const {
    std::string_view rest;
    std::string_view first = FirstSegment(path, rest);
    for (GameObject* child : children_) {
        if (child->name != first || child->destroyRequested()) continue;
        if (rest.empty()) return child;
        if (GameObject* found = child->Find(rest)) return found;
    }
    return nullptr;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActiveInHierarchy();
}

namespace {
// The children each level of a (de)activation walks, as they were when it began: an OnEnable may
// reparent them. One list shared by the whole walk, each level on top of its caller's, so
// switching a car or a walker on and off allocates nothing once the list has grown.
std::vector<GameObject*>& ChildrenBeingRefreshed() {
    static std::vector<GameObject*> children;
    return children;
}
}  // namespace

void GameObject::RefreshActiveInHierarchy() {
    bool should = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
    if (should == activeInHierarchy_) return;
    activeInHierarchy_ = should;
    Engine& engine = Engine::Get();
    std::vector<GameObject*>& kids = ChildrenBeingRefreshed();
    const size_t first = kids.size();
    kids.insert(kids.end(), children_.begin(), children_.end());
    const size_t last = kids.size();
    if (should) engine.HierarchyActivated(*this);
    // By index: a deeper level adds to the list and may move it.
    for (size_t i = first; i < last; ++i)
        if (GameObject* child = kids[i]; child->parent_ == this) child->RefreshActiveInHierarchy();
    if (!should) engine.HierarchyDeactivated(*this);
    kids.resize(first);
}

void GameObject::SetParent(GameObject* newParent, bool keepWorldPlacement) {
    if (newParent == parent_) return;
    for (GameObject* p = newParent; p; p = p->parent_) {
        if (p == this) {
            Log::Error("Cannot parent '" + name + "' under its own child");
            return;
        }
    }
    Vec3 worldPosition = transform_.position();
    Quat worldRotation = transform_.rotation();
    Vec3 worldScale = transform_.lossyScale();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = newParent;
    if (newParent) newParent->children_.push_back(this);
    if (keepWorldPlacement) {
        transform_.SetPosition(worldPosition);
        transform_.SetRotation(worldRotation);
        // A parcel put into a scaled van keeps its size; a zero parent scale leaves the scale as it was.
        Vec3 parentScale = newParent ? newParent->transform_.lossyScale() : Vec3(1);
        Vec3 local = transform_.localScale();
        for (int axis = 0; axis < 3; ++axis)
            if (parentScale[axis] != 0) local[axis] = worldScale[axis] / parentScale[axis];
        transform_.SetLocalScale(local);
    }
    transform_.Touch();
    RefreshActiveInHierarchy();
}

void GameObject::SetAsLastSibling() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    std::stable_partition(siblings.begin(), siblings.end(), [this](const GameObject* o) { return o != this; });
}

void GameObject::Attach(std::unique_ptr<Component> component, uint8_t hooks) {
    Component& c = *component;
    c.gameObject_ = this;
    c.hooks_ = hooks;
    components_.push_back(std::move(component));
    Engine::Get().OnAttached(c);
}
