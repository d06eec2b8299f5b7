/*
 * Shows a turning 3D car inside a UI image. Build makes a stage of turntable, car, platform, light
 * and camera; the camera renders into a texture whose name the image then carries, and Release
 * undoes this. ShowCar records the wanted car, and the stage exists only while the component is
 * active, so enabling builds it again from that record. LateUpdate turns the car and lets
 * FitToRect follow the rectangle's shape and size.
 */
#include "garage/car_model_view.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "content/car_record.h"
#include "content/level_asset_create.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/math/mathf.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/resources/resource_error.h"
#include "engine/resources/resources.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "garage/shop_display_car.h"
#include "race/race_content.h"

namespace {

using engine::GameObject;
using engine::Vector3;

constexpr float kFieldOfView = 30.0f;  // degrees, vertical: a long lens flattens the model less
constexpr float kElevation = 14.0f;    // degrees the camera looks down on the car
constexpr float kMargin = 1.04f;       // room around the car and its turntable
const engine::Color kPlatform{0.28f, 0.3f, 0.36f, 1.0f};
constexpr float kPlatformThickness = 0.1f;  // its top is the ground the car stands on

// Gives null, with an error logged, when the level data cannot be loaded or the index lies outside
// its player cars. The record belongs to the level data and is not the caller's to free.
const content::CarRecord* RecordOf(int car) {
    std::shared_ptr<content::LevelAssetCreate> level;
    try {
        level = engine::Resources::TryLoad<content::LevelAssetCreate>(RaceContent::kLevelDataPath);
    } catch (const engine::ResourceError& e) {
        engine::Log::Error("GARAGE", "car model {}: {}", car, e.what());
        return nullptr;
    }
    if (!level || car < 0 || car >= static_cast<int>(level->playerPrefabs.size())) {
        engine::Log::Error("GARAGE", "car model {}: the level data holds no such player car", car);
        return nullptr;
    }
    return &level->playerPrefabs[static_cast<size_t>(car)];
}

}  // namespace

// Does nothing when the image is null or carries no CarModelView.
void ShowCarModel(engine::Image* image, int car) {
    if (!image) return;
    if (auto* view = image->GetComponent<CarModelView>()) view->ShowCar(car);
}

void CarModelView::Awake() {
    image_ = GetComponent<engine::Image>();
    // The instance ID is part of the name so that each view renders into a picture of its own.
    pictureName_ = "CarModel/" + std::to_string(GetInstanceID());
    if (!image_)
        engine::Log::Error("GARAGE", "{}: a car model view needs an Image", gameObject()->path());
}

void CarModelView::ShowCar(int car) {
    // An unknown car counts as no car, so the previous model is taken down and does not stay on
    // show under the wrong choice.
    if (car != kNoCar && !RecordOf(car)) car = kNoCar;
    // Asking again for the car already on its stage must not rebuild it; the same car without a
    // stage goes on and may be built.
    if (car == car_ && (car == kNoCar || stage_)) return;
    car_ = car;
    Release();
    // While the view is inactive only the choice is kept, and OnEnable builds it later.
    if (car_ != kNoCar && gameObject()->activeInHierarchy() && enabled()) Build();
}

engine::Material* CarModelView::body() const {
    return stage_ ? body_.get() : nullptr;
}

void CarModelView::OnEnable() {
    if (car_ != kNoCar && !stage_) Build();
}

void CarModelView::OnDisable() {
    Release();
}

void CarModelView::Build() {
    const content::CarRecord* record = RecordOf(car_);
    if (!record || !image_) return;
    GameObject* stage = GameObject::Create("CarModelStage" + std::to_string(car_));
    stage_ = stage;
    GameObject* turntable = GameObject::Create("Turntable", stage);
    turntable_ = turntable;
    // Release leaves turn_ alone, so a new car starts at the angle the last one had reached.
    turntable->transform()->SetLocalEulerAngles({0.0f, turn_, 0.0f});
    body_ = BuildShopDisplayCar(turntable, *record, car_).body;

    // How far the model reaches from the turntable's axis, wheels included.
    const content::CarBody& b = record->body;
    float halfWidth = b.width * 0.5f, halfLength = b.length * 0.5f;
    for (const Vector3& w : record->wheels.positions) {
        halfWidth = std::max(halfWidth, std::fabs(w.x) + record->wheelSets.normal.width * 0.5f);
        halfLength = std::max(halfLength, std::fabs(w.z) + record->wheelSets.normal.radius);
    }
    // The distance to the box's corner is the radius of the circle it sweeps while turning: half
    // sizes of 0.9 and 2.2 give about 2.38.
    reach_ = std::sqrt(halfWidth * halfWidth + halfLength * halfLength);
    height_ = b.groundClearance + b.height + b.cabinHeight;
    // A real shape is above zero, so this makes the FitToRect call below search again for the new
    // car's size.
    fittedShape_ = 0.0f;

    GameObject* platform = GameObject::Create("Platform", turntable);
    // Lowered by half its thickness, 0.05, to bring the top face to height 0, where the car
    // stands.
    platform->transform()->SetLocalPosition({0.0f, -kPlatformThickness * 0.5f, 0.0f});
    platform->AddComponent<engine::MeshFilter>()->mesh =
        std::make_shared<engine::Mesh>(engine::Mesh::Cylinder(reach_, kPlatformThickness, 48));
    auto disc = std::make_shared<engine::Material>();
    disc->SetColor("_Color", kPlatform);
    auto* discRenderer = platform->AddComponent<engine::MeshRenderer>();
    discRenderer->castShadows = false;
    discRenderer->SetSharedMaterial(disc);

    // The garage light: from high up at the front left.
    GameObject* light = GameObject::Create("Light", stage);
    light->transform()->SetLocalEulerAngles({50.0f, 30.0f, 0.0f});
    auto* sun = light->AddComponent<engine::Light>();
    sun->intensity = 1.05f;

    GameObject* cam = GameObject::Create("Camera", stage);
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->fieldOfView = kFieldOfView;
    camera->nearClipPlane = 0.1f;
    camera->farClipPlane = 100.0f;
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = engine::Color(0, 0, 0, 0);  // the panel shows around the car
    camera->targetTexture = pictureName_;
    camera_ = camera;
    FitToRect();
    // The shared name is the link between camera and image. It is set last, after FitToRect has
    // given the camera its target size.
    image_->renderTexture = pictureName_;
}

void CarModelView::Release() {
    // The image lets go of the picture before the camera that renders it is destroyed.
    if (image_) image_->renderTexture.clear();
    // The stage may already be gone or marked for destruction; then only the handles below are
    // cleared.
    if (GameObject* stage = stage_.get(); stage && !stage->destroyRequested())
        engine::World::instance().Destroy(stage);
    stage_ = {};
    turntable_ = {};
    camera_ = {};
    body_.reset();
}

namespace {

// Whether a cylinder of `reach` and `height` standing at the origin fits a
// picture `shape` (width over height), seen from `distance` at kElevation with the vertical
// field of view, looking at `centre`: every rim point inside 1 / kMargin of the frame.
bool Fits(float reach, float height, float shape, Vector3 centre, float distance) {
    const float e = kElevation * engine::Mathf::Deg2Rad;
    const float tanV = std::tan(kFieldOfView * 0.5f * engine::Mathf::Deg2Rad);
    // The eye sits behind and above the centre, at kElevation along a circle of radius `distance`.
    // Forward and up are unit vectors at right angles to each other, and the camera's sideways
    // axis is the world's x, which is why v.x is used below without a dot product.
    const Vector3 eye = centre + Vector3{0.0f, std::sin(e), -std::cos(e)} * distance;
    const Vector3 forward{0.0f, -std::sin(e), std::cos(e)};
    const Vector3 up{0.0f, std::cos(e), std::sin(e)};
    const float limit = 1.0f / kMargin;
    // Takes 24 points, 15 degrees apart, on both the platform's bottom rim and the rim at the
    // car's full height.
    for (int i = 0; i < 24; ++i) {
        const float a = static_cast<float>(i) * engine::Mathf::PI / 12.0f;
        for (float y : {-kPlatformThickness, height}) {
            const Vector3 v = Vector3{reach * std::cos(a), y, reach * std::sin(a)} - eye;
            const float z = Vector3::Dot(v, forward);
            // A point level with the eye or behind it cannot be projected, and the division below
            // needs a depth above zero.
            if (z <= 0.0f) return false;
            // At depth z the picture reaches z * tanV * shape to each side. The limit of 1 / 1.04,
            // about 0.96, leaves a narrow border free.
            if (std::fabs(v.x / (z * tanV * shape)) > limit) return false;
            if (std::fabs(Vector3::Dot(v, up) / (z * tanV)) > limit) return false;
        }
    }
    return true;
}

}  // namespace

// The camera frames the turning car for the rectangle's shape, as close as the
// car and its turntable stay whole from every side, and the picture takes the
// rectangle's size on screen.
void CarModelView::FitToRect() {
    engine::Camera* camera = camera_.get();
    auto* rt = GetComponent<engine::RectTransform>();
    if (!camera || !rt) return;
    const engine::Rect r = rt->ScreenRect();
    // At least one pixel each way, so a collapsed rectangle still gives a finite shape above zero.
    const float w = std::max(r.width, 1.0f), h = std::max(r.height, 1.0f);
    camera->targetSize = {w, h};
    const float shape = w / h;
    // The distance depends on the shape alone: a rectangle that grows in proportion gets a larger
    // picture without a new search.
    if (shape != fittedShape_) {
        fittedShape_ = shape;
        // Halves the range thirty times: a distance that fits becomes the far end, one that does
        // not becomes the near end. For a reach of 2.5 the range starts as 2.5 to 500 and the
        // first distance tried is 251.25.
        float nearest = reach_, farthest = reach_ * 200.0f;
        for (int i = 0; i < 30; ++i) {
            const float mid = 0.5f * (nearest + farthest);
            (Fits(reach_, height_, shape, Centre(), mid) ? farthest : nearest) = mid;
        }
        // The far end is the side that passed the test; the near end would cut off part of the
        // car.
        distance_ = farthest;
    }
    const float e = kElevation * engine::Mathf::Deg2Rad;
    camera->transform()->SetLocalPosition(Centre() +
                                          Vector3{0.0f, std::sin(e), -std::cos(e)} * distance_);
    camera->transform()->LookAt(Centre());
}

void CarModelView::LateUpdate() {
    if (!stage_) return;
    // Unscaled time keeps the car turning while the game's time is slowed or stopped, and the
    // remainder keeps the angle from growing without bound and losing precision.
    turn_ = std::fmod(turn_ + turnDegreesPerSecond * engine::Time::unscaledDeltaTime(), 360.0f);
    if (GameObject* t = turntable_.get()) t->transform()->SetLocalEulerAngles({0.0f, turn_, 0.0f});
    // Called every frame because the rectangle can move to another shape or size at any time.
    FitToRect();
}
