#pragma once
// A one-line text entry. A click focuses it; the front end then feeds typed
// text to the focused field (EventSystem::focusedInputField). Leaving it (a
// press elsewhere, Enter, DeactivateInputField) ends the edit. The text is
// mirrored into textComponent; the placeholder is shown while the text is empty.
#include <string>
#include <string_view>

#include "engine/ui/selectable.h"

namespace engine {

class Text;
class Graphic;

class InputField : public Selectable {
  public:
    int characterLimit = 0;  // characters (not bytes); 0 for no limit
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    UiEvent<const std::string&> onValueChanged;  // every change of the text
    UiEvent<const std::string&> onEndEdit;       // the edit ended, with the final text

    const std::string& text() const { return text_; }
    // Cut to characterLimit; fires onValueChanged when the text changes.
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);

    bool isFocused() const { return isSelected(); }
    void ActivateInputField();
    // Ends the edit (firing onEndEdit) when the field was focused.
    void DeactivateInputField();
    // Typing into the focused field; line breaks are dropped (Enter is the
    // front end's DeactivateInputField).
    void InsertText(std::string_view utf8);
    // Deletes the last character.
    void Backspace();
    // What the automation `type` command does: the text is set as if typed and
    // the edit ends, firing onValueChanged (on a change) and then onEndEdit.
    void TypeAndSubmit(std::string text);

    void CollectBindings(std::vector<EventBinding>& out) const override;

  protected:
    void OnPointerClick(const PointerEventData& e) override;
    void OnDeselect() override;

  private:
    void Store(std::string text, bool notify);
    void UpdateVisuals();
    std::string text_;
};

}  // namespace engine
