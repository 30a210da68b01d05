/*
 * Records what the player's car is told to do at each physics step, keeps the winning run with the
 * fewest steps for a level, and replays it with a pale second car. VehicleCreated opens an
 * attempt: it drops the old ghost car, resets the recording, loads the stored run and builds a new
 * car from it. The player driver's step watcher then fills the recording through StepTaken, and
 * RunWon compares it with the best run and stores it if shorter. Meanwhile the ghost car draws its
 * inputs from DriverInputsFor, while OnPhysicsStep puts it back on the recorded poses.
 */
#include "game/level/ghost.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <system_error>
#include <unordered_map>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/prefs.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/text.h"
#include "engine/vehicle/vehicle_controller.h"
#include "game/driving/player_driver.h"
#include "game/level/game_manager.h"
#include "game/level/level_info.h"
#include "game/level/show_me.h"
#include "game/level/stage_hit.h"
#include "game/progress/progress_store.h"

namespace game {

namespace {

// What the ghost car is given once its run is over: it stands.
engine::DriverInputs Standing() {
    engine::DriverInputs hold;
    hold.brake = 1.0f;
    hold.handbrake = true;
    return hold;
}

// Every object of `root`'s tree, `root` first.
void Walk(engine::GameObject& root, const std::function<void(engine::GameObject&)>& visit) {
    visit(root);
    for (engine::Transform* child : root.transform().children())
        Walk(child->gameObject(), visit);
}

// Rounded to whole microseconds so that step lengths compare exactly. A float 0.02 is slightly
// below 0.02, and plain truncation would give 19999 instead of 20000.
uint32_t StepMicros(const engine::Engine& e) {
    return uint32_t(std::lround(double(e.time().fixedDeltaTime()) * 1e6));
}

}  // namespace

void Ghost::OnCreate() {
    SceneControllers::Set(*this);
}

void Ghost::OnStart() {
    if (engine().Find<engine::Prefs>()) {
        const ProgressStore store = ProgressStore::Of(*this);
        // A missing key counts as shown; a stored 0 is what hides the ghost.
        shown_ = !store.HasKey(kShownKey) || store.GetInt(kShownKey) != 0;
    }
    if (PlayerDriver* driver = PlayerDriver::Of(engine())) {
        // The watcher holds a Ref, not a bare this, so a call that comes after the component is
        // gone finds null and does nothing.
        engine::Ref<Ghost> self(this);
        driver->stepWatcher = [self](const engine::VehicleController& v,
                                     const engine::DriverInputs& in) {
            if (Ghost* g = self.get())
                g->StepTaken(v, in);
        };
    }
    // Applies the stored choice to a car that may already be built; with no car the renderer list
    // is empty and nothing happens.
    ShowCar();
    UpdateCaption();
}

// Both links point from objects that can outlive this component, so they are cut here: the ghost
// car's input source and the driver's watcher.
void Ghost::OnDestroy() {
    if (engine::VehicleController* c = ghostController_.get())
        c->inputSource = nullptr;
    if (PlayerDriver* driver = PlayerDriver::Of(engine()))
        driver->stepWatcher = nullptr;
}

// Hiding touches the renderers alone. Recording and replay go on, so a ghost switched back on
// mid-run appears where the run has got to.
void Ghost::SetShown(bool shown) {
    shown_ = shown;
    if (engine().Find<engine::Prefs>())
        ProgressStore::Of(*this).SetInt(kShownKey, shown ? 1 : 0);
    ShowCar();
    UpdateCaption();
}

void Ghost::ToggleGhost() {
    SetShown(!shown_);
}

void Ghost::UpdateCaption() {
    if (SwitchCaption)
        SwitchCaption->text = shown_ ? "Ghost: on" : "Ghost: off";
}

// An empty path means there is nowhere to store, and callers must test for it. Level index 0 gives
// level01.ghost in a "ghosts" folder beside the preferences file; index 99 gives level100.ghost.
std::filesystem::path Ghost::FileFor(int level) const {
    const engine::Prefs* prefs = engine().Find<engine::Prefs>();
    if (!prefs || prefs->Path().empty())
        return {};
    char name[32];
    std::snprintf(name, sizeof(name), "level%02d.ghost", level + 1);
    return prefs->Path().parent_path() / "ghosts" / name;
}

// Needs the manager's SpawnedVehicle, SpawnedLevel and currentVehicle to be set for the new
// attempt. Everything is reset before the first check, so an early return leaves no ghost car and
// no valid recording.
void Ghost::VehicleCreated() {
    GameManager* gm = GameManager::Instance(engine());
    DropCar();
    recording_ = GhostRun{};
    recordingValid_ = false;
    recordingCar_ = nullptr;
    stages_.clear();
    stageTail_ = 0;
    if (!gm || !gm->SpawnedVehicle || !gm->SpawnedLevel)
        return;
    std::vector<StageHit*> stages;
    gm->SpawnedLevel->GetComponentsInChildren<StageHit>(stages);
    for (StageHit* stage : stages)
        stages_.emplace_back(stage);
    const auto* info = gm->SpawnedLevel->GetComponent<LevelInfo>();
    if (!info)
        return;
    recordingCar_ = gm->SpawnedVehicle->GetComponent<engine::VehicleController>();
    recording_.level = info->index;
    recording_.vehicle = gm->currentVehicle;
    recording_.levelCheck = info->dataCheck;
    recording_.stepMicros = StepMicros(engine());
    recordingValid_ = recordingCar_ != nullptr;
    // Loading comes first because BuildCar works from best_.
    LoadFor(info->index);
    BuildCar();
}

void Ghost::StepTaken(const engine::VehicleController& vehicle,
                      const engine::DriverInputs& inputs) {
    if (&vehicle != recordingCar_.get() || !recordingValid_)
        return;
    // A demonstration is the autopilot's run, not the player's; so is a run the autopilot
    // drove any of.
    const PlayerDriver* driver = PlayerDriver::Of(engine());
    // One such step spoils the whole attempt: the steps are dropped and nothing more is recorded
    // until the next VehicleCreated. A run over the step limit is discarded too, not cut short,
    // since its end would be missing.
    if (ShowMe::Demonstrating(engine()) || (driver && driver->AutopilotDrove(vehicle)) ||
        recording_.steps.size() >= GhostRun::kMaxSteps) {
        recordingValid_ = false;
        recording_.steps.clear();
        return;
    }
    GhostStep step;
    step.inputs = inputs;
    // The gearbox state is taken along with the inputs because the replay sets it before it hands
    // the same inputs out.
    step.gear = vehicle.currentGear();
    step.neutral = vehicle.neutral();
    step.semiAutomatic = vehicle.semiAutomatic();
    step.shifting = vehicle.changingGear();
    recording_.steps.push_back(step);
    // Where the car stands as it takes this step: now and then, and every step while a stage
    // moves it and a little after.
    if (OnStage())
        stageTail_ = kStageTail;
    else if (stageTail_ > 0)
        --stageTail_;
    // Index of the step just added. Step 0 gets no pose, as the replay starts from the spawn point
    // anyway. If kStageTail were 3, the two steps after a stage stops would still get poses: the
    // tail counts 3, 2, 1, then 0.
    const std::size_t index = recording_.steps.size() - 1;
    if (index > 0 && (index % kPoseEvery == 0 || stageTail_ > 0)) {
        GhostPose pose;
        pose.step = uint32_t(index);
        pose.position = vehicle.transform().position();
        pose.rotation = vehicle.transform().rotation();
        if (const auto* body = vehicle.gameObject().GetComponent<engine::Rigidbody>()) {
            pose.velocity = body->velocity();
            pose.angularVelocity = body->angularVelocity();
        }
        recording_.poses.push_back(pose);
    }
}

// Asks about every stage of the level, not just the one under the car; a stage moving elsewhere
// merely adds poses. Stages destroyed since the start are skipped.
bool Ghost::OnStage() const {
    for (const engine::Ref<StageHit>& ref : stages_) {
        const StageHit* stage = ref.get();
        if (!stage)
            continue;
        if (stage->holding())
            return true;
        const auto* motion = stage->gameObject().GetComponent<engine::Animator>();
        if (motion && motion->enabled() && !motion->finished())
            return true;
    }
    return false;
}

// Counts only if the car that won is the one being recorded.
void Ghost::RunWon() {
    GameManager* gm = GameManager::Instance(engine());
    const engine::GameObject* car = gm ? gm->SpawnedVehicle.get() : nullptr;
    if (!recordingValid_ || recording_.steps.empty() || !car ||
        car->GetComponent<engine::VehicleController>() != recordingCar_.get())
        return;
    // Closed before the comparison, so a second call for the same win does nothing and later steps
    // are not added.
    recordingValid_ = false;
    // Step counts stand for time. Against a best of 1500 steps, 1499 replaces it and 1500 does
    // not: a tie keeps the older run.
    if (best_ && best_->steps.size() <= recording_.steps.size())
        return;
    // A ghost still driving is undisturbed, because replay_ holds its own share of the old run.
    best_ = std::make_shared<const GhostRun>(std::move(recording_));
    recording_ = GhostRun{};
    // Marks the level as loaded, so LoadFor keeps this run in memory even when saving fails.
    loadedLevel_ = best_->level;
    Save(*best_);
}

// Writes to a temporary file and renames it over the old one, so a failed write leaves the
// previous best run intact.
void Ghost::Save(const GhostRun& run) {
    const std::filesystem::path path = FileFor(run.level);
    char seconds[32];
    std::snprintf(seconds, sizeof(seconds), "%.2f s", run.seconds());
    if (path.empty()) {
        engine::Log::Info("ghost: level " + std::to_string(run.level + 1) + "'s best run, " +
                          seconds + ", kept until the level is left");
        return;
    }
    std::error_code ec;
    // The result is not tested here; if the folder is missing, opening the file fails and the
    // stream check below reports it.
    std::filesystem::create_directories(path.parent_path(), ec);
    const std::filesystem::path temp = path.string() + ".new";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        const std::string bytes = SerializeGhost(run);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        // Closed before the check, so that an error while flushing the last bytes is seen as well.
        out.close();
        if (!out) {
            engine::Log::Warning("ghost: cannot write " + temp.string() +
                                 "; the best run is kept until the level is left");
            std::filesystem::remove(temp, ec);
            return;
        }
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        engine::Log::Warning("ghost: cannot store " + path.string() + ": " + ec.message());
        std::filesystem::remove(temp, ec);
        return;
    }
    engine::Log::Info("ghost: level " + std::to_string(run.level + 1) + "'s best run, " + seconds +
                      ", stored in " + path.string());
}

void Ghost::LoadFor(int level) {
    if (level == loadedLevel_)
        return;  // (a run kept in memory stays)
    // Set before reading, so a missing or rejected file is not tried again on each restart of the
    // level. best_ stays empty unless every check below passes.
    loadedLevel_ = level;
    best_.reset();
    const std::filesystem::path path = FileFor(level);
    std::error_code ec;
    if (path.empty() || !std::filesystem::exists(path, ec))
        return;
    auto ignore = [&path](const std::string& why) {
        engine::Log::Warning("ghost: ignoring " + path.string() + ": " + why);
    };
    const auto size = std::filesystem::file_size(path, ec);
    // Checked before the file is read into memory. The bound grows by 22 + 56 = 78 bytes a step: a
    // limit of 1000 steps would allow 64 + 78000 = 78064 bytes.
    constexpr std::uintmax_t kLargest = 64 + std::uintmax_t(GhostRun::kMaxSteps) * (22 + 56);
    if (ec || size > kLargest) {
        ignore(ec ? "it cannot be read" : "it is too large to be a ghost");
        return;
    }
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that failed to open has the fail bit set without end-of-file, and is caught here.
    if (!in && !in.eof()) {
        ignore("it cannot be read");
        return;
    }
    std::string why;
    std::optional<GhostRun> run = ParseGhost(bytes, why);
    if (!run) {
        ignore(why);
        return;
    }
    GameManager* gm = GameManager::Instance(engine());
    const auto* info =
        gm && gm->SpawnedLevel ? gm->SpawnedLevel->GetComponent<LevelInfo>() : nullptr;
    // The run must fit the present level data, vehicle list and physics step length. An empty
    // answer means it does.
    why = GhostMismatch(*run, level, info ? info->dataCheck : 0, gm ? int(gm->Vehicles.size()) : 0,
                        StepMicros(engine()));
    if (!why.empty()) {
        ignore(why);
        return;
    }
    best_ = std::make_shared<const GhostRun>(std::move(*run));
}

// Unhooks the input source before destroying the car, then clears the replay position. best_ is
// kept, so the same run can be built again.
void Ghost::DropCar() {
    if (engine::VehicleController* c = ghostController_.get())
        c->inputSource = nullptr;
    if (engine::GameObject* car = car_.get())
        car->Destroy();
    car_ = nullptr;
    ghostController_ = nullptr;
    renderers_.clear();
    replay_.reset();
    replayStep_ = 0;
    replayPose_ = 0;
    held_ = false;
}

void Ghost::BuildCar() {
    GameManager* gm = GameManager::Instance(engine());
    if (!best_ || !gm || best_->vehicle < 0 || best_->vehicle >= int(gm->Vehicles.size()))
        return;
    // Made under a switched-off root, so that nothing of it starts (claims the player's
    // seat, enters the physics world) before it is made a ghost.
    engine::GameObject& root = engine().scenes().active().CreateObject("Ghost car");
    root.SetActive(false);
    if (gm->VehicleSpawnPoint) {
        const engine::Transform& spawn = gm->VehicleSpawnPoint->transform();
        root.transform().SetPosition(spawn.position());
        root.transform().SetRotation(spawn.rotation());
    }
    engine::GameObject& car =
        gm->Vehicles[std::size_t(best_->vehicle)]->Create(engine(), &root.transform());
    // Maps each original material to its one clone. Parts that shared a material still share one,
    // and the originals, which other cars may use, keep their colour.
    std::unordered_map<const engine::Material*, engine::MaterialRef> ghostly;
    Walk(car, [&](engine::GameObject& o) {
        o.SetTag("Untagged");
        for (const auto& c : o.components()) {
            engine::Component* component = c.get();
            if (auto* r = dynamic_cast<engine::MeshRenderer*>(component)) {
                r->castShadows = false;
                r->emissive = false;
                if (r->material) {
                    engine::MaterialRef& m = ghostly[r->material.get()];
                    if (!m) {
                        m = r->material->Clone();
                        const engine::Color c0 = r->material->mainColor();
                        // Most of the way to the ghost's own colour: one pale car.
                        auto mix = [](float a, float b) { return a + 0.6f * (b - a); };
                        // Each channel moves 60% towards the tint: 1.0 with a tint of 0.5 becomes
                        // 1.0 + 0.6 * (0.5 - 1.0) = 0.7. Alpha is kept, and transparency is set
                        // separately as the complement of opacity.
                        m->SetMainColor(
                            {mix(c0.r, tint.r), mix(c0.g, tint.g), mix(c0.b, tint.b), c0.a});
                        m->SetFloat("_Transparency", 1.0f - opacity);
                    }
                    r->material = m;
                }
                renderers_.emplace_back(r);
            } else if (auto* body = dynamic_cast<engine::Rigidbody*>(component)) {
                body->SetDetectCollisions(false);
            } else if (auto* v = dynamic_cast<engine::VehicleController*>(component)) {
                v->playerControlled = false;
                // From here on the car gets its inputs from DriverInputsFor instead of the player.
                v->inputSource = this;
                v->wheelsSkipBodies = true;
                ghostController_ = v;
            } else if (!dynamic_cast<engine::Collider*>(component)) {
                // Lamps, lights, cameras, doors, plates, the figure's animation, the contact
                // shadow: a ghost only drives and shows.
                component->SetEnabled(false);
            }
        }
    });
    if (!ghostController_) {
        // Without a controller nothing could drive the car. The walk has already filled
        // renderers_, so that list is emptied too.
        root.Destroy();
        renderers_.clear();
        return;
    }
    root.SetActive(true);
    ghostController_->StartEngine();
    car_ = &root;
    replay_ = best_;
    replayStep_ = 0;
    replayPose_ = 0;
    held_ = false;
    ShowCar();
}

void Ghost::ShowCar() {
    for (const engine::Ref<engine::Component>& r : renderers_)
        if (engine::Component* c = r.get())
            c->SetEnabled(shown_);
}

// Each call for the ghost car uses up one recorded step, so it must be asked once per physics step
// to stay in time. After the last step, or for another vehicle, it answers with the brakes on and
// nothing advances.
engine::DriverInputs Ghost::DriverInputsFor(const engine::VehicleController& vehicle) {
    if (&vehicle != ghostController_.get() || !replay_ || replayStep_ >= replay_->steps.size())
        return Standing();
    const GhostStep& step = replay_->steps[replayStep_++];
    ghostController_->RestoreGearbox(step.gear, step.neutral, step.semiAutomatic, step.shifting);
    return step.inputs;
}

void Ghost::OnPhysicsStep() {
    // Before the next step: where the run's car stood then, if the run kept it.
    engine::VehicleController* ghost = ghostController_.get();
    if (replay_ && ghost && !held_) {
        const std::vector<GhostPose>& poses = replay_->poses;
        // replayStep_ is the step to be taken next. With steps up to 99 handed out it is 100, so
        // poses before 100 are passed over and one for 100 is applied now.
        while (replayPose_ < poses.size() && poses[replayPose_].step < replayStep_)
            ++replayPose_;
        if (replayPose_ < poses.size() && poses[replayPose_].step == replayStep_) {
            const GhostPose& pose = poses[replayPose_++];
            ghost->transform().SetPosition(pose.position);
            ghost->transform().SetRotation(pose.rotation);
            if (auto* body = ghost->gameObject().GetComponent<engine::Rigidbody>()) {
                // Velocities are restored with the position; otherwise the car would leave the
                // corrected spot at its own, drifted speed.
                body->SetVelocity(pose.velocity);
                body->SetAngularVelocity(pose.angularVelocity);
            }
        }
    }
    // The run ends in the finish, where the player's car was held: so is the ghost.
    if (held_ || !replayDone() || !car_)
        return;
    // Makes the hold happen once per replay and stops further pose corrections; DropCar and
    // BuildCar clear it. A kinematic body stays put whatever forces act on it.
    held_ = true;
    if (engine::VehicleController* c = ghostController_.get())
        if (auto* body = c->gameObject().GetComponent<engine::Rigidbody>())
            body->SetKinematic(true);
}

}  // namespace game
