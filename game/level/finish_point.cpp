/*
 * Turns the car's arrival in the bay into a timed chain of effects. OnTriggerEnter disarms the
 * trigger, measures and rates the win while the car still stands as it arrived, then freezes the
 * car, swaps the driver figures and cameras, and schedules the rest through Invoke and routines.
 * The door routines hand over to the close sound and the celebration, while StopVehicle runs
 * separately at 10 s and turns the stored measurement into coins, unlocks and the panel. Objects
 * are looked up again through GameManager in the later steps, because the car or the level may
 * have changed since the entry. KeepTheWalkClear has to come before the animator is enabled and
 * before AimWinCamera, since both work from the clip it may have shortened.
 */
#include "game/level/finish_point.h"

#include <memory>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/tween/tweens.h"
#include "engine/ui/text.h"
#include "engine/vehicle/vehicle_controller.h"
#include "game/ads/admob_ads.h"
#include "game/camera/vehicle_bounds.h"
#include "game/driving/player_driver.h"
#include "game/level/drive_and_door.h"
#include "game/level/game_manager.h"
#include "game/level/ghost.h"
#include "game/level/level_info.h"
#include "game/level/level_particles.h"
#include "game/level/parking_bay.h"
#include "game/level/show_me.h"
#include "game/level/win_stars.h"
#include "game/progress/progress_store.h"

namespace game {
namespace {
constexpr const char* kPlayerTag = "Player";
const engine::Vec3 kDoorClosed{0, 0, 0};
const engine::Vec3 kDoorOpen{0, 60, 0};
}  // namespace

void FinishPoint::OnTriggerEnter(engine::Collider& other) {
    // The tag is tested on the object that owns the collider, so a car with several tagged
    // colliders raises this more than once. The armed flag lets the first through and turns the
    // others away.
    if (!other.gameObject().CompareTag(kPlayerTag) || !isTrigger)
        return;
    GameManager* gm = GameManager::Instance(engine());
    if (!gm)
        return;
    // Disarmed only once a manager is known to exist, and before the demonstration check, so a
    // demonstration uses up the finish as well. Nothing here arms it again; a new level brings a
    // new finish.
    isTrigger = false;
    // A demonstration drive is not the player's win: the car stops there and nothing is
    // paid or unlocked.
    if (ShowMe* show = ShowMe::Of(engine()); show && show->demonstrating()) {
        show->DemonstrationParked();
        return;
    }
    // Has to precede SetKinematic and KillEngine below: the rating is about how the car came in,
    // and the level's time is read at this moment, not at the payment ten seconds later.
    MeasureWin(gm->SpawnedLevel.get(), gm->SpawnedVehicle.get());
    if (Ghost* ghost = Ghost::Of(engine()))
        ghost->RunWon();
    Invoke("StopVehicle", 10.0, [this] { StopVehicle(); });
    // Paused, not stopped. GameManager::PlayMusic starts the source again when the level is
    // restarted or the next one loads.
    if (gm->TrackSource)
        gm->TrackSource->Pause();
    if (gm->SpawnedLevel)
        if (auto* particles = gm->SpawnedLevel->GetComponent<LevelParticles>())
            if (particles->Particles)
                particles->Particles->SetActive(true);
    engine::GameObject* vehicle = gm->SpawnedVehicle.get();
    if (vehicle) {
        if (auto* body = vehicle->GetComponent<engine::Rigidbody>())
            body->SetKinematic(true);
        if (auto* controller = vehicle->GetComponent<engine::VehicleController>())
            controller->KillEngine();
    }
    if (gm->ControllerPanel)
        gm->ControllerPanel->SetActive(false);
    DriveAndDoor* doors = vehicle ? vehicle->GetComponent<DriveAndDoor>() : nullptr;
    if (doors) {
        if (doors->Driver)
            doors->Driver->SetActive(false);
        if (doors->ExitDriver) {
            doors->ExitDriver->SetActive(true);
            // Trims the walk before the animator is enabled, so the figure never starts on a clip
            // that would take it through a wall. The figure is made active first but stands still
            // until then.
            KeepTheWalkClear(*vehicle, *doors);
            if (auto* animator = doors->ExitDriver->GetComponent<engine::Animator>())
                animator->SetEnabled(true);
        }
    }
    if (gm->DrivingCamera)
        gm->DrivingCamera->SetActive(false);
    if (doors && doors->Camera && vehicle) {
        doors->Camera->SetActive(true);
        // The driving camera is already inactive here, but its transform still holds the last
        // view, which is where the glide begins.
        AimWinCamera(*vehicle, *doors, gm->DrivingCamera.get());
    }
    Invoke("GameWinAudio", 10.0, [this] { GameWinAudio(); });
    StartRoutine("_OpenDoors", _OpenDoors());
    StartRoutine("_CloseDoors", _CloseDoors());
}

// Fills win_ for the payment later on. A missing level gives time 0 and par 0, and a missing car
// leaves the bay share at its default, so the rating always has a complete set of figures to work
// on.
void FinishPoint::MeasureWin(const engine::GameObject* level, const engine::GameObject* vehicle) {
    const LevelInfo* info = level ? level->GetComponent<LevelInfo>() : nullptr;
    WinMeasure& m = win_.measure;
    m.seconds = info ? info->time() : 0.0;
    m.par = info ? info->par : 0;
    const auto* controller = vehicle ? vehicle->GetComponent<engine::VehicleController>() : nullptr;
    const PlayerDriver* driver = PlayerDriver::Of(engine());
    // Needs both the car's controller and the player driver; if either is missing the win counts
    // as the player's own.
    win_.byAutopilot = controller && driver && driver->AutopilotDrove(*controller);
    if (vehicle) {
        if (const ParkingBay* bay = gameObject().GetComponent<ParkingBay>())
            m.inBay = bay->ShareOf(*vehicle);
        // The finish object's own forward axis is the reference, so it must be turned the way a
        // well parked car should face.
        m.headingDegrees =
            HeadingErrorDegrees(vehicle->transform().forward(), transform().forward());
    } else {
        // Without a car there is no heading to compare, so the error is set to a car standing
        // square across the bay.
        m.headingDegrees = 90.0f;
    }
    win_.rating = RateWin(m);
    win_.measured = true;
}

namespace {

// The ground the driver covers getting out, as a box in the car's frame: where the
// figure's exit clip takes it outside the car's box, widened by the figure's size.
bool ExitWalkBox(const DriveAndDoor& doors, const engine::Vec3& carMin, const engine::Vec3& carMax,
                 engine::Vec3& lo, engine::Vec3& hi) {
    // Returns false, with lo and hi untouched, when there is no clip or when the figure never
    // leaves the car's box; the caller must then supply a box of its own.
    const engine::GameObject* figure = doors.ExitDriver.get();
    const auto* animator = figure ? figure->GetComponent<engine::Animator>() : nullptr;
    if (!animator || !animator->clip)
        return false;
    constexpr float kRadius = 0.35f, kHeight = 1.9f;  // the standing figure, metres
    constexpr int kSamples = 32;
    const engine::Vec3 base = figure->transform().localPosition();
    const engine::Quat turn = figure->transform().localRotation();
    bool any = false;
    // Runs to kSamples inclusive, 33 poses in all, so both the first and the last moment of the
    // clip are looked at.
    for (int i = 0; i <= kSamples; ++i) {
        engine::Vec3 offset;
        engine::Quat rotation;
        animator->clip->Sample(animator->clip->length() * float(i) / kSamples, offset, rotation);
        // The clip's offsets are relative to the figure's resting pose. Using its local position
        // as a point in the car's frame requires the figure to sit directly under the car's root.
        const engine::Vec3 p = base + turn * offset;
        // The figure counts as outside once its whole width has cleared one side. With the car's
        // right side at x = 0.9, that is from p.x above 1.25, because 1.25 - 0.35 = 0.9.
        const bool outside = p.x + kRadius < carMin.x || p.x - kRadius > carMax.x ||
                             p.z + kRadius < carMin.z || p.z - kRadius > carMax.z;
        if (!outside)
            continue;
        const engine::Vec3 a = p - engine::Vec3(kRadius, 0, kRadius);
        const engine::Vec3 b = p + engine::Vec3(kRadius, kHeight, kRadius);
        // The first outside pose sets the box and later ones widen it, so lo and hi need no
        // starting values from the caller.
        lo = any ? glm::min(lo, a) : a;
        hi = any ? glm::max(hi, b) : b;
        any = true;
    }
    return any;
}

}  // namespace

namespace {
// The layers of the car's own colliders.
uint32_t CarLayers(const engine::GameObject& vehicle) {
    // Builds a bit mask, one bit per layer: a root on layer 8 gives 1 << 8 = 256. The root's layer
    // is included whether or not it has a collider; direct children add theirs when they have one.
    uint32_t layers = 1u << unsigned(vehicle.layer());
    for (const engine::Transform* child : vehicle.transform().children())
        if (child->gameObject().GetComponent<engine::Collider>())
            layers |= 1u << unsigned(child->gameObject().layer());
    return layers;
}
}  // namespace

// Plays the exit clip through in advance and tests the figure's body against the world at 49
// moments. At the first hit the animator gets a copy of the clip that ends one sample earlier.
void FinishPoint::KeepTheWalkClear(engine::GameObject& vehicle, DriveAndDoor& doors) {
    engine::GameObject* figure = doors.ExitDriver.get();
    auto* animator = figure ? figure->GetComponent<engine::Animator>() : nullptr;
    auto* physics = engine().Find<engine::PhysicsWorld>();
    if (!animator || !animator->clip || animator->clip->keys.empty() || !physics)
        return;
    const engine::AnimationClip& clip = *animator->clip;
    const engine::Transform& car = vehicle.transform();
    const engine::Vec3 base = figure->transform().localPosition();
    const engine::Quat turn = figure->transform().localRotation();
    // The figure starts inside its own car, so without this mask the very first sample would be
    // blocked and it would never get out.
    const uint32_t notTheCar = engine::PhysicsWorld::kAllLayers & ~CarLayers(vehicle);
    // The figure's body as three spheres from its hips up (its root is at its feet;
    // seated, its feet are below the floor and its legs folded), metres.
    constexpr float kRadius = 0.2f, kHeights[] = {0.8f, 1.2f, 1.55f};
    constexpr int kSamples = 48;
    float clearUntil = clip.length();
    for (int i = 0; i <= kSamples; ++i) {
        const float t = clip.length() * float(i) / kSamples;
        engine::Vec3 offset;
        engine::Quat rotation;
        clip.Sample(t, offset, rotation);
        const engine::Vec3 at = base + turn * offset;
        bool blocked = false;
        // The spheres cover 0.6 to 1.75 m above the figure's root. Starting well above the feet
        // keeps the ground from counting as an obstacle.
        for (float h : kHeights)
            blocked =
                blocked || physics->CheckSphere(car.TransformPoint(at + engine::Vec3(0, h, 0)),
                                                kRadius, notTheCar);
        if (blocked) {
            // Steps back to the last sample that was free. For a 4.8 s clip blocked at i = 10 (1.0
            // s), the walk ends at 0.9 s. Blocked at i = 0, it ends at once and the figure stays
            // seated.
            clearUntil = i == 0 ? 0.0f : clip.length() * float(i - 1) / kSamples;
            break;
        }
    }
    if (clearUntil >= clip.length())
        return;
    // No room to get out that far (a wall, a pillar, the car alongside): the figure stops
    // where it still fits, in the seat if need be.
    auto shorter = std::make_shared<engine::AnimationClip>();
    shorter->name = clip.name;
    // Keys at or after the cut are dropped, and the pose sampled at the cut is added below as the
    // closing key, so the times stay in rising order and the walk ends exactly on the free pose.
    for (const engine::AnimationKey& key : clip.keys)
        if (key.time < clearUntil)
            shorter->keys.push_back(key);
    engine::Vec3 offset;
    engine::Quat rotation;
    clip.Sample(clearUntil, offset, rotation);
    shorter->keys.push_back({clearUntil, offset, engine::EulerFromQuat(rotation)});
    // Assigned last, because clip refers to the old animation through this pointer. A new clip is
    // made instead of editing the old one, which other holders of the same pointer could be using.
    animator->clip = shorter;
}

void FinishPoint::AimWinCamera(engine::GameObject& vehicle, DriveAndDoor& doors,
                               engine::GameObject* drivingCamera) {
    engine::Transform& lens = doors.Camera->transform();
    const engine::Transform& car = vehicle.transform();
    // The glide starts where the player's view was, so the switch is seamless.
    if (drivingCamera) {
        const engine::Transform& view = drivingCamera->transform();
        // The driving view is converted from world space into the car's frame, so the win camera
        // must sit directly under the car's root for the two views to match.
        lens.SetLocalPosition(car.InverseTransformPoint(view.position()));
        lens.SetLocalRotation(glm::inverse(car.rotation()) * view.rotation());
    }
    WinShotQuery query;
    query.physics = engine().Find<engine::PhysicsWorld>();
    query.vehicle = &car;
    if (!VehicleBounds(vehicle, query.boundsMin, query.boundsMax)) {
        query.boundsMin = engine::Vec3(-1.0f, 0.0f, -2.0f);
        query.boundsMax = engine::Vec3(1.0f, 1.5f, 2.0f);
    }
    query.carLayers = CarLayers(vehicle);
    if (!ExitWalkBox(doors, query.boundsMin, query.boundsMax, query.avoidMin, query.avoidMax)) {
        // An inside-out box, with its minimum above its maximum, contains no point: there is no
        // walk to keep in view.
        query.avoidMin = engine::Vec3(1.0f);
        query.avoidMax = engine::Vec3(-1.0f);
    }
    // Read after the camera has been moved to the driving view, so the shot is chosen for the path
    // the glide really takes.
    query.from = lens.localPosition();
    if (const auto* camera = doors.Camera->GetComponent<engine::Camera>()) {
        query.verticalFov = camera->verticalFieldOfView();
        query.aspect = camera->aspect();
    }
    winShot_ = ChooseWinShot(query);
    auto& tweens = engine().Get<engine::Tweens>();
    if (!winShot_.glide) {
        // A glide that would pass through something cuts straight to the spot.
        tweens.TweenLocalRotation(lens, winShot_.euler, 0.0f);
        tweens.TweenLocalPosition(lens, winShot_.position, 0.0f);
        return;
    }
    tweens.TweenLocalRotation(lens, winShot_.euler, 3.0f);
    // The turn is one 3 s tween, while the move is split into two legs of 1.5 s: to the via point
    // here, and on to the final spot from _GlideWinCamera. The two durations must keep adding up
    // to 3 s.
    tweens.TweenLocalPosition(lens, winShot_.via, 1.5f);
    StartRoutine("_GlideWinCamera", _GlideWinCamera(doors.Camera.get()));
}

engine::Routine FinishPoint::_GlideWinCamera(engine::Ref<engine::GameObject> lens) {
    co_await engine::WaitSeconds{1.5};
    // The camera belongs to the car, which may be destroyed during the wait. The parameter is a
    // Ref held by the routine, so its loss shows here.
    if (lens)
        engine().Get<engine::Tweens>().TweenLocalPosition(lens->transform(), winShot_.position,
                                                          1.5f);
}

engine::Routine FinishPoint::_OpenDoors() {
    co_await engine::WaitSeconds{1.0};
    if (GameManager* gm = GameManager::Instance(engine()))
        gm->PlayEffect(gm->DoorOpen);
    OpenDoors();
}

engine::Routine FinishPoint::_CloseDoors() {
    co_await engine::WaitSeconds{4.0};
    // The closing swing lasts 1 s, so the sound queued below falls at the moment the doors meet
    // the body.
    CloseDoor();
    Invoke("DoorCloseAudio", 1.0, [this] { DoorCloseAudio(); });
}

namespace {
void SwingDoors(engine::Engine& e, const engine::Vec3& from, const engine::Vec3& to) {
    GameManager* gm = GameManager::Instance(e);
    if (!gm || !gm->SpawnedVehicle)
        return;
    auto* doors = gm->SpawnedVehicle->GetComponent<DriveAndDoor>();
    if (!doors)
        return;
    auto& tweens = e.Get<engine::Tweens>();
    for (auto& door : doors->Door) {
        if (!door)
            continue;
        // The zero-length tween puts the door at the starting angle first, so the one-second swing
        // covers the full 60 degrees wherever the door stood before.
        tweens.TweenLocalRotation(door->transform(), from, 0.0f);
        tweens.TweenLocalRotation(door->transform(), to, 1.0f);
    }
}
}  // namespace

void FinishPoint::OpenDoors() {
    SwingDoors(engine(), kDoorClosed, kDoorOpen);
}
void FinishPoint::CloseDoor() {
    SwingDoors(engine(), kDoorOpen, kDoorClosed);
}

void FinishPoint::DoorCloseAudio() {
    if (GameManager* gm = GameManager::Instance(engine()))
        gm->PlayEffect(gm->DoorClose);
    Invoke("WinCelebration", 1.0, [this] { WinCelebration(); });
}

void FinishPoint::WinCelebration() {
    if (GameManager* gm = GameManager::Instance(engine()))
        gm->PlayEffect(gm->WinCelebartion);
}

void FinishPoint::GameWinAudio() {
    GameManager* gm = GameManager::Instance(engine());
    if (!gm)
        return;
    // The draw happens even with the sound off, so runs stay alike.
    const int pick = engine().random().Range(0, int(gm->GameWin.size()));
    if (gm->GameWin.empty())
        return;
    gm->PlayEffect(gm->GameWin[std::size_t(pick)]);
}

void FinishPoint::StopVehicle() {
    GameManager* gm = GameManager::Instance(engine());
    if (!gm)
        return;
    ProgressStore store = ProgressStore::Of(*this);
    // Drawn before the check for a player-made level, so both kinds of win take the same number of
    // random draws.
    gm->coinsAmount = engine().random().Range(300, 800);
    if (gm->PlayingOwnLevel()) {
        // A level the player made pays nothing and opens nothing: a layout built in a
        // minute would otherwise be a coin farm.
        gm->coinsAmount = 0;
        if (gm->LevelNoInComplete)
            gm->LevelNoInComplete->text = gm->LevelName();
        if (gm->TotalCoinInComplete)
            gm->TotalCoinInComplete->text = "0";
        if (gm->DoubleCoinInComplete)
            gm->DoubleCoinInComplete->text = "0";
        if (gm->DoubleCoinsButton)
            gm->DoubleCoinsButton->SetActive(false);
        if (gm->LevelCompleted)
            gm->LevelCompleted->SetActive(true);
        if (Admob_Ads* ads = Admob_Ads::Instance(engine()))
            ads->OnGameEvent(AdEvent::LevelWon);
        // Leaves before the stars, the unlock and the record: win_.paid stays false for a
        // player-made level.
        return;
    }
    store.SetInt(ProgressStore::kCoins,
                 ProgressStore::ClampedSum(store.GetInt(ProgressStore::kCoins), gm->coinsAmount));
    const int level = gm->currentLevel;
    if (gm->LevelNoInComplete)
        gm->LevelNoInComplete->text = "Level " + std::to_string(level + 1);
    if (gm->TotalCoinInComplete)
        gm->TotalCoinInComplete->text = std::to_string(gm->coinsAmount);
    if (gm->DoubleCoinInComplete)
        gm->DoubleCoinInComplete->text = std::to_string(2 * gm->coinsAmount);
    gm->OfferDoubleCoins();
    if (gm->LevelCompleted && win_.measured)
        if (auto* stars = gm->LevelCompleted->GetComponent<WinStars>()) {
            stars->Show(win_.measure, win_.rating);
            // Written after Show, so this text is the one that remains in the note.
            if (win_.byAutopilot && stars->Note)
                stars->Note->text = "The autopilot drove: stars and time not kept";
        }
    if (gm->LevelCompleted)
        gm->LevelCompleted->SetActive(true);
    // The unlock goes to the level after this one, while RecordWin below files under this one.
    // Winning index 4 shows "Level 5", opens index 5 and keeps the stars and time under index 4.
    store.SetInt(ProgressStore::Key(ProgressStore::kLevels, level + 1), 1);
    store.SetInt(ProgressStore::kCurrentLevel, level + 1);
    if (win_.measured) {
        if (!win_.byAutopilot)
            RecordWin(store, level, win_.rating, win_.measure.seconds);
        win_.paid = true;
    }
    if (Admob_Ads* ads = Admob_Ads::Instance(engine()))
        ads->OnGameEvent(AdEvent::LevelWon);
}

}  // namespace game
