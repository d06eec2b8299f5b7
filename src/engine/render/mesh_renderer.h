#pragma once
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/material.h"

namespace engine {

// Draws the object's MeshFilter mesh with one material per sub-mesh slot.
class MeshRenderer : public Behaviour {
  public:
    bool castShadows = true;
    bool receiveShadows = true;

    // The shared materials: changing one changes every renderer that holds it.
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    // Slot 0, or null when there is none.
    std::shared_ptr<Material> sharedMaterial() const {
        return materials_.empty() ? nullptr : materials_[0];
    }
    void SetSharedMaterial(std::shared_ptr<Material> material);

    // This renderer's own copy of slot `index`, made on first use, so a change here
    // leaves the other holders of the shared material alone. A missing slot logs an
    // error and is filled with a default material.
    Material* material(int index = 0);
    int materialCount() const { return static_cast<int>(materials_.size()); }
    // True once slot `index` has been copied for this renderer.
    bool HasOwnMaterial(int index = 0) const;

  private:
    std::vector<std::shared_ptr<Material>> materials_;
    std::vector<bool> own_;  // parallel to materials_
};

}  // namespace engine
