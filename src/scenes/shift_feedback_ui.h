#pragma once
namespace engine {
class GameObject;
}

// The shift verdict over the road and the speed lines of a green shift.
void BuildShiftFeedbackUi(engine::GameObject* canvas);
