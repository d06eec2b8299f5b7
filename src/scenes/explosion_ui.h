#pragma once
namespace engine {
class GameObject;
}

// The engine blast's flash over the whole picture, and the blast itself.
void BuildExplosionUi(engine::GameObject* canvas);
