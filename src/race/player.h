#pragma once
// The player's car as the game sees it: the engine-speed value behind the
// gauge needle (with its redline wobble), the stall, the overheat watch that
// leads to the engine explosion, the shift hints, the airborne correction,
// pickups and finish blocks, and the finish itself: who won, the level
// counters, the outcome state, the coins of the finish ramp and the
// analytics events. One per scene (`instance`), next to the car's Vehicle.
#include <array>
#include <string>

#include "engine/core/component.h"
#include "engine/math/vector3.h"

namespace engine {
class Collider;
class GameObject;
class ParticleSystem;
}  // namespace engine

class LevelManager;
class Vehicle;

class Player : public engine::Behaviour {
  public:
    static Player* instance;

    Vehicle* vehicle = nullptr;
    LevelManager* levelManager = nullptr;

    // ---- engine speed and needle ----
    float devir = 0.0f;      // 0..1 shown by the gauge
    float tempDevir = 0.0f;  // unclamped value of the current gear (negative below its lower bound)
    float lerpDevir = 0.0f;
    float pitchFloat = 20.0f;   // redline wobble counter
    float redlineDevir = 1.0f;  // redline needle value

    // ---- effects (parts of the car; see the car builder) ----
    std::array<engine::ParticleSystem*, 2> backFireParticles{};
    engine::ParticleSystem* backSmokeParticle = nullptr;
    engine::ParticleSystem* speedLinesParticle = nullptr;
    std::array<engine::ParticleSystem*, 2> firePartics{};
    // The ten flame emitters: each flame effect's own and those of its first four sub-effects.
    std::array<engine::ParticleSystem*, 10> fireParticleEmission{};
    engine::ParticleSystem* windParticle = nullptr;
    bool windParticleEmission = false;  // the wind emitter is on
    engine::ParticleSystem* upgradeParticle = nullptr;
    engine::ParticleSystem* MoneyPatical = nullptr;  // bonus levels only

    // ---- finish and overheat ----
    bool levelOver = false;     // LastStop has run
    int finishSpeed = 0;        // KMh (truncated) when crossing the finish line
    int finishFactor = 0;       // factor of the last finish block entered
    float finishHeight = 0.0f;  // y of the car when it crossed the line
    float laneX = 0.0f;         // x of the car where the race put it
    float startHeight = 0.0f;   // y of the car where the race put it
    float engineBombTime =
        5.0f;  // s in the red zone before the engine explodes (cooler upgrade raises it)
    bool coolerControl = false;  // the overheat timer has been started
    float fireTimer = 0.0f;
    bool fireControl = false;  // the gauge's flame is on
    bool windBool = false;
    float angularAngleLimit = 0.3f;            // tilt limit while airborne
    int layerMask = ~(1 << 8);                 // every layer except 8
    engine::GameObject* raycastObj = nullptr;  // "RaycastPos"
    bool rayControl = false;
    bool shiftBool = false;
    int notificationGear = 0;
    bool didPlayerShiftGear = false;  // set by the gear knob after a shift
    bool playerStartCheckCoroutineWorking = false;
    bool isEngineStoppedCoroutineWorking = false;
    bool gasBreakSystemActive = false;  // pedals or wheel transformation instead of the gear knob
    engine::GameObject* respawnControlObj = nullptr;  // "Respawn Controller"
    int counter = 0;
    bool TakeKey = false;   // a chest key was picked up in this race
    static int bonusMoney;  // coins picked up since the application started

    // Carried, no behaviour beyond being set.
    float shiftTimer = 0.0f;
    int startSayac = 0;
    float skidmarkInstensity = 150.0f;
    bool skidmarkControl = false;
    bool collisionroad = false;
    engine::Vector3 raycastPos;

    // The environment applied when the last race finished (the environment popup undoes a preview
    // with it).
    static int Countryındex;

    // ---- hooks read by screens of later issues ----
    // The overheat timer is running (the explode panel counts it and calls
    // EngineExploder after engineBombTime seconds).
    static bool timerControl;
    // The gauge's flame should show (the rev counter's over-rev glow).
    static bool gaugeFireOn;
    // The rev counter calls RPMAngle every frame; until it exists (false) the
    // car calls it itself, so the stall, hints and overheat watch still run.
    static bool needleDrivenByGauge;
    // The gear slot the hint finger points at, 0 for none.
    static int hintFingerGear;

    // ---- operations ----
    // Needle angle in degrees (90 at rest, -90 at full); also updates devir and may stall the
    // engine.
    float RPMAngle();
    // The player crossed the finish line (or the bonus timer ran out).
    void FinishFunc();
    // The player won a chase.
    void OnTheRunFinishFunc();
    // The finish in the event scene.
    void EventFinishFunc();
    void EngineExploder();
    // After a continue: the thrown car comes down upright, facing down its lane, on it.
    void SettleAfterExplosion();
    // A car that left the road in the race goes back onto its lane a little behind.
    void BackOntoTheRoad();
    void PlaceStillAt(engine::Vector3 at);
    void PlayerStartCheck();
    void EngineStopper();
    // Upright after a tumble.
    void ters();
    // After a win, once the car has rolled to 10 km/h or less: the reward.
    void LastStop();

    // The engage step of a manual shift, as the gear knob runs it when its knob
    // reaches a slot: gear 1..8 engages it with the engine running; 0 is neutral, engine off.
    void GearEngage(int gearIndex);
    // Highest gear of the gear knob: TransmissionUpgrade + 5.
    static int TopGear();
    // The transmission level changed after Start (an upgrade on the start screen).
    void RereadTopGear() { topGear_ = TopGear(); }

    // Coins of a won race (the finish rule), from the remote table and the race.
    static int FinishCoins(bool rampCashFunction, int base, int finishSpeed, int finishFactor,
                           bool bonusLevel, bool chaseMode, int bonusLevelMoneyFactor,
                           int bonusMoney);
    // Hands the reward to the cash panel; without one, credits it by the cash
    // panel's rule (50..2999 added to TotalCoin) with its coin transaction.
    static void CreditLevelReward(int coins);

    // ---- effects ----
    void BackFireStarter();
    void BackSmokeStarter();
    void SpeedLineStarter();
    void WheelSmoker();
    void FireHoleFunc();
    void FireHoleCloserFunc();
    void SpeedWindStarter();
    void SpeedWindCloser();

    void OnTriggerEnter(engine::Collider* other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void SetValues();
    void FireAnimator();
    void Tutorial();
    void EngineCooler();
    void CarAngleControl();
    bool UsesGearKnob() const;
    void FinishCommon();
    engine::Routine EngineStopRoutine();
    engine::Routine PlayerStartCheckRoutine();
    engine::Routine ExploderRoutine();
    engine::Routine LastStopRoutine();
    engine::Routine Blink();
    void FinishControlsAndCamera();
    void HideRaceDisplay();
    void HideControlPanels();

    // Read once per race: the per-frame checks would otherwise query the profile store each frame.
    int raceLevel_ = 1;
    int topGear_ = 5;
};
