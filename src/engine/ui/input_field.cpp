/*
 * Edits a text entry through one path: typing, deletion and direct setting all end in Store, which
 * cuts, saves, refreshes the visuals and then notifies. Focus is the EventSystem's selection, so
 * activating and deactivating change that, and the end of an edit is reported from OnDeselect.
 */
#include "engine/ui/input_field.h"

#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"

namespace engine {

namespace {
// UTF-8 continuation bytes have the form 10xxxxxx.
bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// The byte length of the first `limit` characters of a UTF-8 string.
size_t PrefixBytes(const std::string& s, int limit) {
    int chars = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (IsContinuation(static_cast<unsigned char>(s[i]))) continue;
        // Stops at the first byte of the character past the limit, so none is split: "aéb" with
        // limit 2 gives 3 bytes.
        if (chars == limit) return i;
        ++chars;
    }
    return s.size();
}
}  // namespace

void InputField::Store(std::string text, bool notify) {
    if (characterLimit > 0) text.resize(PrefixBytes(text, characterLimit));
    // Compared after the cut, so typing past the limit does not count as a change.
    bool changed = text != text_;
    text_ = std::move(text);
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(text_);
}

void InputField::SetText(std::string text) {
    Store(std::move(text), true);
}
void InputField::SetTextWithoutNotify(std::string text) {
    Store(std::move(text), false);
}

void InputField::UpdateVisuals() {
    if (Text* t = textComponent.get()) t->text = text_;
    if (Graphic* p = placeholder.get()) p->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
    if (isActiveAndEnabled()) EventSystem::Get().SetSelected(this);
}

void InputField::DeactivateInputField() {
    if (isFocused()) EventSystem::Get().SetSelected(nullptr);
}

void InputField::InsertText(std::string_view utf8) {
    std::string next = text_;
    for (char c : utf8)
        if (c != '\n' && c != '\r') next.push_back(c);
    SetText(std::move(next));
}

void InputField::Backspace() {
    if (text_.empty()) return;
    // Steps back over continuation bytes to the lead byte, removing a multi-byte character whole.
    size_t i = text_.size() - 1;
    while (i > 0 && IsContinuation(static_cast<unsigned char>(text_[i]))) --i;
    SetText(text_.substr(0, i));
}

void InputField::TypeAndSubmit(std::string text) {
    SetText(std::move(text));
    // Deselecting a focused field already fires onEndEdit; invoking it here as well would report
    // the end twice.
    if (isFocused())
        DeactivateInputField();
    else
        onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(const PointerEventData&) {
    ActivateInputField();
}

void InputField::OnDeselect() {
    onEndEdit.Invoke(text_);
}

void InputField::CollectBindings(std::vector<EventBinding>& out) const {
    AddBindings("onValueChanged", onValueChanged, out);
    AddBindings("onEndEdit", onEndEdit, out);
}

}  // namespace engine
