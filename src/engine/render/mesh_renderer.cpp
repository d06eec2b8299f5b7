/*
 * Keeps a renderer's materials together with a flag per slot telling whether that slot is its
 * private copy. Assigning shared materials clears the flags; asking for a slot's material to
 * change copies it once and sets the flag. Both vectors must keep the same length.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {

void MeshRenderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
    own_.assign(materials_.size(), false);
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (materials_.empty()) {
        materials_.push_back(std::move(material));
        own_.push_back(false);
        return;
    }
    materials_[0] = std::move(material);
    own_[0] = false;
}

Material* MeshRenderer::material(int index) {
    if (index < 0) {
        Log::Error("RENDER", "MeshRenderer on '{}': material slot {} does not exist",
                   gameObject()->name, index);
        index = 0;
    }
    if (index >= materialCount() || !materials_[index]) {
        Log::Error("RENDER", "MeshRenderer on '{}' has no material in slot {}; using a default one",
                   gameObject()->name, index);
        if (index >= materialCount()) {
            materials_.resize(index + 1);
            own_.resize(index + 1, false);
        }
        // Marked as own because it was just created here, so the copy step below is skipped. Slots
        // added below this index stay null until asked for.
        materials_[index] = std::make_shared<Material>();
        own_[index] = true;
    }
    if (!own_[index]) {
        // The copy replaces the shared pointer in the slot, so later calls return the same copy.
        materials_[index] = std::make_shared<Material>(*materials_[index]);
        materials_[index]->name += " (Instance)";
        own_[index] = true;
    }
    return materials_[index].get();
}

bool MeshRenderer::HasOwnMaterial(int index) const {
    return index >= 0 && index < materialCount() && own_[index];
}

}  // namespace engine
