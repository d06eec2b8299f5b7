// The knob's teaching aids: the hint finger, the gear-up / gear-down text and
// the engine-stopped text.
#include "controls/gear/controls_context.h"
#include "controls/gear/shift_knob.h"
#include "controls/gear/shift_slot.h"
#include "core/game_manager.h"
#include "core/remote_config_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/tween/tween_shortcuts.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "presentation/localization/localization_manager.h"
#include "race/level_manager.h"

using engine::Log;
using engine::Vector2;

namespace {

// Where the finger points in tiptronic mode: the up button, in the finger's
// parent (the gear panel, measured from its lower-left corner).
constexpr Vector2 kTiptronicFingerPosition{548.0f, 650.0f};

// One Yoyo leg lasts 0.5 s, so the 2 s repeat falls after four legs, when the finger is back at
// full size and the restart does not jump.
constexpr float kFingerPulseSeconds = 0.5f;
constexpr float kFingerRepeatSeconds = 2.0f;

void Opaque(engine::Graphic* g) {
    g->color = engine::Color::white();
}

}  // namespace

// Each call places the finger afresh and queues the next call through FingerRepeat, so the finger
// follows a slot that has moved. In tiptronic mode a missing slot is no error, since the finger
// points at the up button.
void ShiftKnob::TutorialSignalFinger(int gearIndex) {
    if (GameManager::Tutorial() == 1) return;
    if (!tutorialParmak) {
        Log::Error("CONTROLS", "gear knob '{}' has no hint finger", gameObject()->path());
        return;
    }
    const bool tiptronic = controls::Remote().tiptronicActivation;
    const ShiftSlot* slot = SlotOf(gearIndex);
    if (!tiptronic && !slot) {
        Log::Error("CONTROLS", "hint finger for gear {}: the gate on screen has no such slot",
                   gearIndex);
        return;
    }
    // Drops the repeat still waiting from an earlier call; otherwise two chains would run and pull
    // the finger between two slots. This stops every coroutine on the knob, so one added for
    // another purpose would end here too.
    StopAllCoroutines();
    engine::GameObject* finger = tutorialParmak->gameObject();
    engine::Tweens::Kill(finger);
    finger->SetActive(true);
    // The killed pulse can leave any scale between 0.8 and 1, and the new one must start from 1.
    finger->transform()->SetLocalScale({1, 1, 1});
    Opaque(tutorialParmak);
    auto* fingerRect = finger->GetComponent<engine::RectTransform>();
    // Tiptronic has to be tested first, because slot may be null in that mode.
    if (tiptronic)
        fingerRect->SetAnchoredPosition(kTiptronicFingerPosition);
    else if (auto* slotRect = slot->gameObject()->GetComponent<engine::RectTransform>())
        fingerRect->SetPosition(slotRect->position());
    engine::tweens::Scale(finger->transform(), 0.8f, kFingerPulseSeconds)
        ->SetLoops(-1, engine::LoopType::Yoyo);
    const GameState s = LevelManager::gameState;
    if ((s == GameState::BeforeStart || s == GameState::Normal) &&
        gameObject()->activeInHierarchy())
        StartCoroutine(FingerRepeat(gearIndex));
}

// Waits once and calls back; the loop is the chain of such calls. It ends when the knob is
// inactive after the wait, or when the tutorial flag is 1.
engine::Routine ShiftKnob::FingerRepeat(int gearIndex) {
    co_await engine::WaitForSeconds{kFingerRepeatSeconds};
    if (gameObject()->activeInHierarchy()) TutorialSignalFinger(gearIndex);
}

// The flag is set before the null check, so the tutorial ends even without a finger. A repeat
// still waiting is not stopped here; it meets the flag and returns.
void ShiftKnob::ParmakKiller(float killTimer) {
    GameManager::SetTutorial(1);
    if (!tutorialParmak) return;
    // The pulse loops without end, so it has to be killed before the fade.
    engine::Tweens::Kill(tutorialParmak->gameObject());
    controls::Fade(tutorialParmak, 0.0f, killTimer);
}

void ShiftKnob::GearTextAnimater(bool upOrDown) {
    engine::Text* text = gearUpAndDownText;
    if (!text) {
        Log::Error("CONTROLS", "gear knob '{}' has no gear hint text", gameObject()->path());
        return;
    }
    engine::GameObject* go = text->gameObject();
    engine::Tweens::Kill(go);
    go->SetActive(true);
    go->transform()->SetLocalScale({1, 1, 1});
    Opaque(text);
    text->text = LocalizationManager::Line(upOrDown ? 5 : 6);
    engine::Sequence* flash = engine::Tweens::NewSequence();
    // Three legs take the scale 1, 0.8, 1, 0.8 in 0.9 s, then the fade takes 0.2 s. The text stays
    // active but transparent and small, which is why each call resets scale and colour.
    flash->Append(
        engine::tweens::Scale(go->transform(), 0.8f, 0.3f)->SetLoops(3, engine::LoopType::Yoyo));
    flash->Append(controls::Fade(text, 0.0f, 0.2f));
}

void ShiftKnob::EngineStopFunc() {
    engine::Text* text = t_stopped;
    if (!text) {
        Log::Error("CONTROLS", "gear knob '{}' has no engine-stopped text", gameObject()->path());
        return;
    }
    engine::GameObject* go = text->gameObject();
    // Without this, the fade of an earlier call would finish first and its callback would hide the
    // text just shown again.
    engine::Tweens::Kill(go);
    Opaque(text);
    auto* rect = go->GetComponent<engine::RectTransform>();
    rect->SetAnchoredPosition({0.0f, 570.0f});
    go->SetActive(true);
    controls::AnchorMove(rect, {0.0f, 670.0f}, 1.5f);
    controls::Fade(text, 0.0f, 1.5f)->OnComplete([go] { go->SetActive(false); });
}
