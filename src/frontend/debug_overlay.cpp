/*
 * Builds the debug window afresh each frame in immediate mode: nothing drawn is kept, and an
 * edited option goes straight back through the entry's own callbacks. RecordFrame feeds a ring
 * buffer of frame times, which Draw unrolls into time order and hands to the plot. Sections come
 * from two places, a process-wide list filled by the static Register functions and a list owned by
 * one panel, and both are run as callbacks under a collapsing header. Draw must run between
 * ImGui's new-frame and render calls, on the thread that owns the context.
 */
#include "frontend/debug_overlay.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

#include "engine/core/debug_panel.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace frontend {

namespace {

struct Registered {
    std::string name;
    DebugOverlay::Section section;
};

// The list is a function-local static, so it is built on first use. Static initialisers in other
// source files can therefore register sections in whatever order they run.
std::vector<Registered>& Sections() {
    static std::vector<Registered> s;
    return s;
}

// The game's debug options: numbers and texts edit in place (Enter commits a text),
// actions are buttons.
void DrawOptions(engine::DebugOptionsContainer& options) {
    for (const engine::DebugEntry& e : options.Entries()) {
        ImGui::PushID(e.name.c_str());
        switch (e.kind) {
            case engine::DebugEntry::Kind::Number: {
                // The getter is read anew each frame and a missing one shows 0. The setter runs
                // only in a frame where ImGui reports an edit.
                int v = e.number ? e.number() : 0;
                if (ImGui::InputInt(e.name.c_str(), &v) && e.setNumber) e.setNumber(v);
                break;
            }
            case engine::DebugEntry::Kind::Text: {
                // The buffer starts zeroed and at most 63 characters are copied in, so the text
                // always ends in a terminator. A longer text is shown, and committed, cut to that
                // length.
                std::array<char, 64> buffer{};
                const std::string now = e.text ? e.text() : std::string();
                std::copy_n(now.begin(), std::min(now.size(), buffer.size() - 1), buffer.begin());
                // Without the Enter flag this would be true on each keystroke and half-typed text
                // would reach the game. ImGui holds the text being typed itself, so refilling the
                // buffer every frame does not undo it.
                if (ImGui::InputText(e.name.c_str(), buffer.data(), buffer.size(),
                                     ImGuiInputTextFlags_EnterReturnsTrue) &&
                    e.setText)
                    e.setText(buffer.data());
                break;
            }
            case engine::DebugEntry::Kind::Action:
                if (ImGui::Button(e.name.c_str()) && e.press) e.press();
                break;
        }
        ImGui::PopID();
    }
}

// The frame times as a line over a dark box, with a dotted mark at 16.7 ms (60 fps).
void DrawFramePlot(const float* ms, int count, float topMs, float height) {
    const ImVec2 size(ImGui::GetContentRegionAvail().x, height);
    const ImVec2 at = ImGui::GetCursorScreenPos();
    // Draw-list calls do not move the layout cursor. The dummy item reserves the plot's space, so
    // the next widget lands below it, and the cursor position has to be read before it.
    ImGui::Dummy(size);
    ImDrawList* list = ImGui::GetWindowDrawList();
    list->AddRectFilled(at, ImVec2(at.x + size.x, at.y + size.y), IM_COL32(20, 28, 40, 220));
    // Maps 0 ms to the bottom edge and topMs to the top, with slower frames clamped to the top.
    // With topMs 20, the 16.7 ms mark lies 16.5% of the height below the top edge.
    auto y = [&](float v) { return at.y + size.y * (1.0f - std::min(v, topMs) / topMs); };
    for (float x = 0; x < size.x; x += 8)
        list->AddRectFilled(ImVec2(at.x + x, y(16.7f)), ImVec2(at.x + x + 4, y(16.7f) + 1),
                            IM_COL32(120, 140, 170, 255));
    if (count < 2) return;
    std::vector<ImVec2> points(static_cast<size_t>(count));
    // The horizontal step depends on the full history, not on count, so a young history grows from
    // the left instead of stretching. With 60 of 120 frames the line ends at 59/119, about half
    // the width.
    for (int i = 0; i < count; ++i)
        points[static_cast<size_t>(i)] =
            ImVec2(at.x + size.x * static_cast<float>(i) / (DebugOverlay::kHistory - 1), y(ms[i]));
    list->AddPolyline(points.data(), count, IM_COL32(110, 230, 120, 255), 0, 2.0f);
    char label[32];
    std::snprintf(label, sizeof label, "%.0f ms", topMs);
    list->AddText(ImVec2(at.x + 4, at.y + 2), IM_COL32(200, 210, 225, 255), label);
}

}  // namespace

bool DebugOverlay::Register(std::string name, Section section) {
    Sections().push_back({std::move(name), std::move(section)});
    return true;
}

bool DebugOverlay::RegisterText(std::string name, TextSection section) {
    // The adapter owns the text callback and calls it only while its header is open.
    // TextUnformatted takes the text as it is, so a percent sign in it is not read as a format.
    return Register(std::move(name), [section = std::move(section)] {
        std::string text = section();
        ImGui::TextUnformatted(text.c_str(), text.c_str() + text.size());
    });
}

void DebugOverlay::RecordFrame(float frameMs, float simulationMs, float renderMs) {
    // next_ is the slot to write. Once the buffer is full it is also the oldest frame, the one
    // overwritten here.
    frameMs_[next_] = frameMs;
    recorded_ = std::min(recorded_ + 1, kHistory);
    next_ = (next_ + 1) % kHistory;
    simulationMs_ = simulationMs;
    renderMs_ = renderMs;
}

void DebugOverlay::DrawTree(engine::GameObject* go) {
    // A leaf flag only removes the arrow. ImGui still reports a leaf as open, so it goes through
    // the TreePop below like other nodes.
    ImGuiTreeNodeFlags flags = go->transform()->childCount() == 0 ? ImGuiTreeNodeFlags_Leaf : 0;
    if (!go->activeInHierarchy())
        ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(140, 140, 140, 255));
    // The instance id, not the name, identifies the node, so siblings with the same name open and
    // close separately.
    bool open =
        ImGui::TreeNodeEx(reinterpret_cast<void*>(static_cast<uintptr_t>(go->GetInstanceID())),
                          flags, "%s", go->name.c_str());
    if (!go->activeInHierarchy()) ImGui::PopStyleColor();
    // IsItemHovered asks about the last item submitted, so this must come before the children are
    // drawn.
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
    // Begin returns false when the window is collapsed, yet End is still required. Passing
    // visible_ adds a close button that clears it.
    if (!ImGui::Begin("Debug (F1)", &visible_)) {
        ImGui::End();
        return;
    }
    if (ImGui::CollapsingHeader("Frame", ImGuiTreeNodeFlags_DefaultOpen)) {
        // The frames recorded so far, oldest first; the slots not yet filled are not frames.
        std::array<float, kHistory> ordered{};
        // Until the buffer fills, the oldest frame is in slot 0; afterwards it is in slot next_.
        // With next_ at 5, reading runs 5 to 119 and then 0 to 4, newest last.
        const int start = recorded_ < kHistory ? 0 : next_;
        for (int i = 0; i < recorded_; ++i) ordered[i] = frameMs_[(start + i) % kHistory];
        const float worst =
            recorded_ > 0 ? *std::max_element(ordered.begin(), ordered.begin() + recorded_) : 0.0f;
        const float last = recorded_ > 0 ? ordered[recorded_ - 1] : 0.0f;
        ImGui::Text("frame %.2f ms (%.0f fps), simulation %.2f ms, render %.2f ms", last,
                    last > 0 ? 1000.0f / last : 0.0f, simulationMs_, renderMs_);
        // The scale leaves 20% above the worst frame and never drops below 20 ms, which keeps the
        // 16.7 ms mark inside the box. A worst frame of 30 ms gives a top of 36.
        DrawFramePlot(ordered.data(), recorded_, std::max(worst * 1.2f, 20.0f),
                      50 * io.DisplaySize.y / 1170.0f + 30);
        const engine::TimeState& t = world.time();
        ImGui::Text("frame %llu, time %.2f s, scale %.2f, objects %zu",
                    static_cast<unsigned long long>(t.frameCount), t.time, t.timeScale,
                    world.objectCount());
    }
    // The container pointer is null until there is a service to show, and the whole section is
    // then left out.
    if (engine::DebugOptionsContainer* options = engine::DebugPanelService::container())
        if (ImGui::CollapsingHeader("Debug options", ImGuiTreeNodeFlags_DefaultOpen))
            DrawOptions(*options);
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
