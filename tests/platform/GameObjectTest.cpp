/*
 * Checks the object tree: how it comes apart on destruction, how paths and component lookups walk
 * it, and how siblings and parents are rearranged. Several tests look up right after Destroy
 * without a Step, because a destroyed object or component must vanish from lookups at once,
 * although its destructor runs later.
 */
#include <gtest/gtest.h>

#include "GameTest.h"

namespace {
class Marker : public Component {};

// Walks its object's tree from its destructor, as a component releasing
// resources of its children might.
class TreeWalker : public Component {
  public:
    int* childrenSeen = nullptr;
    ~TreeWalker() override {
        for (GameObject* child : gameObject().children())
            *childrenSeen += static_cast<int>(child->name.size());
        // Adding name lengths makes each link still in place raise the total, so 0 means no
        // neighbour was visible.
        if (gameObject().parent()) *childrenSeen += static_cast<int>(gameObject().parent()->name.size());
    }
};

class GameObjectTest : public GameTest {};

TEST_F(GameObjectTest, DestructorsSeeAnObjectCutLooseFromItsDestroyedTree) {
    int seen = 0;
    auto& root = Make("Root");
    auto& middle = Make("Middle", &root);
    // The counter belongs to the test, as the walkers are gone by the time it is checked. Had the
    // links stayed, the middle walker alone could add 4 for Leaf and 4 for Root.
    Make("Leaf", &middle).AddComponent<TreeWalker>().childrenSeen = &seen;
    middle.AddComponent<TreeWalker>().childrenSeen = &seen;
    root.AddComponent<TreeWalker>().childrenSeen = &seen;
    GameObject::Destroy(&root);
    Step();
    EXPECT_EQ(seen, 0);
    EXPECT_TRUE(Engine::Get().objects().empty());
}

TEST_F(GameObjectTest, FindByPathReachesInactiveObjects) {
    auto& canvas = Make("Canvas");
    auto& panel = Make("Panel", &canvas);
    auto& button = Make("Button", &panel);
    panel.SetActive(false);
    canvas.SetActive(false);

    EXPECT_EQ(GameObject::FindByPath("Canvas"), &canvas);
    EXPECT_EQ(GameObject::FindByPath("Canvas/Panel/Button"), &button);
    // Find starts below the object it is called on, so the path leaves out Canvas itself.
    EXPECT_EQ(canvas.Find("Panel/Button"), &button);
}

TEST_F(GameObjectTest, FindByPathMissesWrongAndDestroyedPaths) {
    auto& canvas = Make("Canvas");
    auto& panel = Make("Panel", &canvas);
    Make("Button", &panel);

    // A path must start at a root, name each level in turn and match case; a skipped level or an
    // extra one finds nothing.
    for (const char* path : {"Canvas/Button", "Panel/Button", "Canvas/Panel/Button/Deeper", "canvas", ""}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(GameObject::FindByPath(path), nullptr);
    }
    GameObject::Destroy(&panel);
    EXPECT_EQ(GameObject::FindByPath("Canvas/Panel/Button"), nullptr);
    EXPECT_EQ(GameObject::FindByPath("Canvas"), &canvas);
}

TEST_F(GameObjectTest, SameNamedRootsAreFoundInCreationOrder) {
    auto& first = Make("Twin");
    auto& second = Make("Twin");
    auto& third = Make("Twin");
    Make("Child", &third);
    GameObject::Destroy(&first);
    Step();
    EXPECT_EQ(GameObject::FindByPath("Twin"), &second);
    // The second Twin comes first but has no child, so the search must go on to the next root of
    // that name instead of giving up.
    EXPECT_EQ(GameObject::FindByPath("Twin/Child"), third.Find("Child"));
    EXPECT_EQ(Engine::Get().roots(), (std::vector<GameObject*>{&second, &third}));
}

TEST_F(GameObjectTest, ComponentLookupsSkipDestroyedComponents) {
    auto& root = Make("Root");
    auto& child = Make("Child", &root);
    auto& rootMarker = root.AddComponent<Marker>();
    auto& childMarker = child.AddComponent<Marker>();
    GameObject::Destroy(&rootMarker);

    EXPECT_EQ(root.GetComponent<Marker>(), nullptr);
    // The search includes the root itself, whose marker is destroyed, and goes on to the child's.
    EXPECT_EQ(root.GetComponentInChildren<Marker>(), &childMarker);
    EXPECT_EQ(root.GetComponentsInChildren<Marker>(), std::vector<Marker*>{&childMarker});
    // This lookup begins at the child itself, so its own marker is found before any parent is
    // asked.
    EXPECT_EQ(child.GetComponentInParent<Marker>(), &childMarker);
}

TEST_F(GameObjectTest, ALastSiblingMovesBehindTheOthersAndKeepsTheirOrder) {
    auto& root = Make("Root");
    auto& a = Make("A", &root);
    auto& b = Make("B", &root);
    auto& c = Make("C", &root);
    a.SetAsLastSibling();
    EXPECT_EQ(root.children(), (std::vector<GameObject*>{&b, &c, &a}));
    // Repeating the move on the object already last must change nothing.
    a.SetAsLastSibling();
    EXPECT_EQ(root.children(), (std::vector<GameObject*>{&b, &c, &a}));
    EXPECT_EQ(a.parent(), &root);
}

TEST_F(GameObjectTest, ParentingUnderOwnChildIsRefused) {
    auto& root = Make("Root");
    auto& child = Make("Child", &root);
    child.SetParent(&root);
    // Accepting this would make a loop of parents with no root. The call is refused with a log
    // line and both links stay as they were.
    root.SetParent(&child);
    EXPECT_EQ(root.parent(), nullptr);
    EXPECT_EQ(child.parent(), &root);
    EXPECT_TRUE(Logged("Cannot parent 'Root' under its own child"));
}
}  // namespace
