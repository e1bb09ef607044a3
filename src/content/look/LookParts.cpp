/*
 * Hangs a mesh and its material on a new child object and makes the materials that go with it. The
 * renderer comes back by reference, so callers can still adjust it, for instance to switch off its
 * shadows.
 */
#include "content/look/LookParts.h"

#include <utility>

namespace LookParts {

MeshRenderer& Attach(GameObject& owner, const std::string& name, std::shared_ptr<Mesh> mesh,
                     std::shared_ptr<Material> material) {
    GameObject& child = GameObject::Create(name, &owner);
    auto& renderer = child.AddComponent<MeshRenderer>();
    renderer.mesh = std::move(mesh);
    renderer.materials.push_back(std::move(material));
    return renderer;
}

MeshRenderer& AttachInWorld(GameObject& owner, const std::string& name, std::shared_ptr<Mesh> mesh,
                            std::shared_ptr<Material> material) {
    MeshRenderer& renderer = Attach(owner, name, std::move(mesh), std::move(material));
    // Cancels the owner's offset once the child is parented, so vertices given in world
    // coordinates land where they were written.
    renderer.transform().SetPosition({0, 0, 0});
    renderer.isStatic = true;
    return renderer;
}

std::shared_ptr<Material> Painted() {
    // Built on the first call and then shared, so changing it changes everything that uses it.
    static const auto material = std::make_shared<Material>("Painted");
    return material;
}

std::shared_ptr<Material> Textured(const std::string& name, std::shared_ptr<Texture> texture) {
    auto material = std::make_shared<Material>(name);
    material->mainTexture = std::move(texture);
    return material;
}

std::shared_ptr<Material> Glowing(const std::string& name, Color color, Color emissive) {
    auto material = std::make_shared<Material>(name, Vec2{1, 1}, Vec2{0, 0}, color);
    material->emissive = emissive;
    return material;
}

}  // namespace LookParts
