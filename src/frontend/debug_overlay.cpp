#include "frontend/debug_overlay.h"

#include <imgui.h>

#include <algorithm>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace frontend {

namespace {

struct Registered {
    std::string name;
    DebugOverlay::Section section;
};

std::vector<Registered>& Sections() {
    static std::vector<Registered> s;
    return s;
}

}  // namespace

bool DebugOverlay::Register(std::string name, Section section) {
    Sections().push_back({std::move(name), std::move(section)});
    return true;
}

bool DebugOverlay::RegisterText(std::string name, TextSection section) {
    return Register(std::move(name), [section = std::move(section)] {
        std::string text = section();
        ImGui::TextUnformatted(text.c_str(), text.c_str() + text.size());
    });
}

void DebugOverlay::RecordFrame(float frameMs, float simulationMs, float renderMs) {
    frameMs_[next_] = frameMs;
    next_ = (next_ + 1) % kHistory;
    simulationMs_ = simulationMs;
    renderMs_ = renderMs;
}

void DebugOverlay::DrawTree(engine::GameObject* go) {
    ImGuiTreeNodeFlags flags = go->transform()->childCount() == 0 ? ImGuiTreeNodeFlags_Leaf : 0;
    if (!go->activeInHierarchy())
        ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(140, 140, 140, 255));
    bool open =
        ImGui::TreeNodeEx(reinterpret_cast<void*>(static_cast<uintptr_t>(go->GetInstanceID())),
                          flags, "%s", go->name.c_str());
    if (!go->activeInHierarchy()) ImGui::PopStyleColor();
    if (ImGui::IsItemHovered()) {
        ImGui::BeginTooltip();
        ImGui::Text("tag %s, layer %d, %s", go->tag.c_str(), go->layer,
                    go->activeSelf() ? "active" : "inactive");
        for (const auto& c : go->components()) ImGui::BulletText("%s", c->TypeName().c_str());
        ImGui::EndTooltip();
    }
    if (open) {
        for (engine::Transform* child : go->transform()->children()) DrawTree(child->gameObject());
        ImGui::TreePop();
    }
}

void DebugOverlay::Draw(engine::World& world) {
    if (!visible_) return;
    ImGuiIO& io = ImGui::GetIO();
    ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(io.DisplaySize.x * 0.8f, io.DisplaySize.y * 0.5f),
                             ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(0.85f);
    if (!ImGui::Begin("Debug (F1)", &visible_)) {
        ImGui::End();
        return;
    }
    if (ImGui::CollapsingHeader("Frame", ImGuiTreeNodeFlags_DefaultOpen)) {
        std::array<float, kHistory> ordered;
        for (int i = 0; i < kHistory; ++i) ordered[i] = frameMs_[(next_ + i) % kHistory];
        float worst = *std::max_element(ordered.begin(), ordered.end());
        float last = ordered[kHistory - 1];
        ImGui::Text("frame %.2f ms (%.0f fps), simulation %.2f ms, render %.2f ms", last,
                    last > 0 ? 1000.0f / last : 0.0f, simulationMs_, renderMs_);
        ImGui::PlotLines("##frames", ordered.data(), kHistory, 0, nullptr, 0.0f,
                         std::max(worst, 20.0f), ImVec2(-1, 50 * io.DisplaySize.y / 1170.0f + 30));
        const engine::TimeState& t = world.time();
        ImGui::Text("frame %llu, time %.2f s, scale %.2f, objects %zu",
                    static_cast<unsigned long long>(t.frameCount), t.time, t.timeScale,
                    world.objectCount());
    }
    for (auto& [name, section] : own_)
        if (ImGui::CollapsingHeader(name.c_str())) section();
    for (Registered& r : Sections())
        if (ImGui::CollapsingHeader(r.name.c_str())) r.section();
    if (ImGui::CollapsingHeader("Scene", ImGuiTreeNodeFlags_DefaultOpen)) {
        ImGui::Text("scene '%s' (%d)", world.activeScene().name.c_str(),
                    world.activeScene().buildIndex);
        for (engine::GameObject* root : world.roots())
            if (!root->destroyRequested()) DrawTree(root);
    }
    ImGui::End();
}

}  // namespace frontend
