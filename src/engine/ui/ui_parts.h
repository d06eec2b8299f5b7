#pragma once
// Internal to engine/ui. The UI components of one object, found in one pass
// over its component list; the walks over a canvas read them for every
// element, so RectTransform keeps them cached (see RectTransform::parts()).
#include <cstddef>
#include <cstdint>

namespace engine {

class Canvas;
class CanvasGroup;
class CanvasScaler;
class GameObject;
class Graphic;
class LayoutGroup;
class RectTransform;
class Selectable;

struct UiParts {
    RectTransform* rect = nullptr;
    Canvas* canvas = nullptr;
    CanvasGroup* group = nullptr;
    Graphic* graphic = nullptr;
    LayoutGroup* layout = nullptr;
    Selectable* selectable = nullptr;
    CanvasScaler* scaler = nullptr;  // read for every frame's canvas size

    // The first of each kind that is not being destroyed.
    static UiParts Gather(const GameObject* object);
    // Cached on the object's RectTransform when it has one.
    static UiParts Of(const GameObject* object);
    // The object's RectTransform, or null; quick when it was added first.
    static RectTransform* RectOf(const GameObject* object);
};

}  // namespace engine
