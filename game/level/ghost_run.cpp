/*
 * Turns a recorded run into one flat byte string and back. SerializeGhost writes the fields one by
 * one in a fixed order and ends with a hash of all before it. ParseGhost reads them in the same
 * order, but checks magic, version, counts, total length and hash before it fills any vector, then
 * checks the values of every step and pose. A change to the field order or widths must be made in
 * both, in the size constants and in the version. GhostMismatch then judges whether a parsed run
 * suits the level being played.
 */
#include "game/level/ghost_run.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace game {

namespace {

constexpr char kMagic[8] = {'S', 'P', 'O', 'T', 'G', 'H', 'S', 'T'};
// 36 bytes: everything from the magic to the step count. The sizes are summed by hand because
// fields are written without padding, so sizeof of a struct would not give them.
constexpr std::size_t kHeaderBytes = 8 + 4 + 4 + 4 + 8 + 4 + 4;
constexpr std::size_t kStepBytes = 5 * 4 + 1 + 1;
constexpr std::size_t kPoseBytes = 4 + 13 * 4;

enum Flags : uint8_t { kHandbrake = 1, kNeutral = 2, kSemiAutomatic = 4, kShifting = 8 };

// Bytes go out little-endian on every machine: a big-endian one reverses them first. Callers name
// T explicitly, since its size decides how many bytes the file gets.
template <class T>
void Put(std::string& out, T value) {
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    if constexpr (std::endian::native == std::endian::big)
        for (std::size_t i = 0; i < sizeof(T) / 2; ++i)
            std::swap(bytes[i], bytes[sizeof(T) - 1 - i]);
    out.append(bytes, sizeof(T));
}

// Reads values back in the order Put wrote them. Get does not look for the end of the bytes, so
// the caller must have compared the length first.
class Reader {
  public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    template <class T>
    T Get() {
        char bytes[sizeof(T)];
        std::memcpy(bytes, bytes_.data() + at_, sizeof(T));
        at_ += sizeof(T);
        if constexpr (std::endian::native == std::endian::big)
            for (std::size_t i = 0; i < sizeof(T) / 2; ++i)
                std::swap(bytes[i], bytes[sizeof(T) - 1 - i]);
        T value;
        std::memcpy(&value, bytes, sizeof(T));
        return value;
    }

  private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

}  // namespace

// Passing an earlier result as `hash` continues it, so hashing two pieces in turn equals hashing
// them joined. The loop variable is unsigned because a sign-extended byte above 127 would also
// flip the upper bits.
uint64_t Fnv1a64(std::string_view bytes, uint64_t hash) {
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

std::string SerializeGhost(const GhostRun& run) {
    std::string out;
    out.reserve(kHeaderBytes + run.steps.size() * kStepBytes + 8);
    out.append(kMagic, sizeof(kMagic));
    Put<uint32_t>(out, GhostRun::kVersion);
    Put<int32_t>(out, run.level);
    Put<int32_t>(out, run.vehicle);
    Put<uint64_t>(out, run.levelCheck);
    Put<uint32_t>(out, run.stepMicros);
    Put<uint32_t>(out, uint32_t(run.steps.size()));
    for (const GhostStep& s : run.steps) {
        Put<float>(out, s.inputs.throttle);
        Put<float>(out, s.inputs.brake);
        Put<float>(out, s.inputs.steer);
        Put<float>(out, s.inputs.steerSpeedScale);
        Put<float>(out, s.inputs.returnSpeedScale);
        const uint8_t flags =
            uint8_t((s.inputs.handbrake ? kHandbrake : 0) | (s.neutral ? kNeutral : 0) |
                    (s.semiAutomatic ? kSemiAutomatic : 0) | (s.shifting ? kShifting : 0));
        Put<uint8_t>(out, flags);
        // One signed byte: a gear outside -128..127 would not come back the same.
        Put<int8_t>(out, int8_t(s.gear));
    }
    Put<uint32_t>(out, uint32_t(run.poses.size()));
    for (const GhostPose& p : run.poses) {
        Put<uint32_t>(out, p.step);
        for (int i = 0; i < 3; ++i)
            Put<float>(out, p.position[i]);
        Put<float>(out, p.rotation.x);
        Put<float>(out, p.rotation.y);
        Put<float>(out, p.rotation.z);
        Put<float>(out, p.rotation.w);
        for (int i = 0; i < 3; ++i)
            Put<float>(out, p.velocity[i]);
        for (int i = 0; i < 3; ++i)
            Put<float>(out, p.angularVelocity[i]);
    }
    // The hash is computed before Put appends to `out`, so it does not cover its own eight bytes.
    Put<uint64_t>(out, Fnv1a64(out));
    return out;
}

std::optional<GhostRun> ParseGhost(std::string_view bytes, std::string& why) {
    // The length test comes first, so that memcmp and the header reads below stay within the
    // bytes. The least is 36 + 8 = 44.
    if (bytes.size() < kHeaderBytes + 8 || std::memcmp(bytes.data(), kMagic, sizeof(kMagic)) != 0) {
        why = "not a ghost file";
        return std::nullopt;
    }
    Reader in(bytes.substr(sizeof(kMagic)));
    const uint32_t version = in.Get<uint32_t>();
    if (version != GhostRun::kVersion) {
        why = "version " + std::to_string(version) + ", not " + std::to_string(GhostRun::kVersion);
        return std::nullopt;
    }
    GhostRun run;
    run.level = in.Get<int32_t>();
    run.vehicle = in.Get<int32_t>();
    run.levelCheck = in.Get<uint64_t>();
    run.stepMicros = in.Get<uint32_t>();
    const uint32_t count = in.Get<uint32_t>();
    // Bounding the count here also bounds the size arithmetic and the allocation that follow from
    // it.
    if (count == 0 || count > GhostRun::kMaxSteps) {
        why = "it holds " + std::to_string(count) + " steps";
        return std::nullopt;
    }
    const std::size_t stepsEnd = kHeaderBytes + std::size_t(count) * kStepBytes;
    // Makes sure the pose count itself can be read. With one step the steps end at 36 + 22 = 58,
    // so at least 70 bytes are needed.
    if (bytes.size() < stepsEnd + 4 + 8) {
        why = "its length does not match its " + std::to_string(count) + " steps (cut short?)";
        return std::nullopt;
    }
    // A second reader looks ahead at the pose count, leaving `in` at the first step.
    const uint32_t poseCount = Reader(bytes.substr(stepsEnd)).Get<uint32_t>();
    if (poseCount > count) {
        why = "it holds " + std::to_string(poseCount) + " poses for " + std::to_string(count) +
              " steps";
        return std::nullopt;
    }
    // The length must match exactly, so surplus bytes are refused too. 1000 steps and 20 poses
    // make 36 + 22000 + 4 + 1120 + 8 = 23168 bytes.
    if (bytes.size() != stepsEnd + 4 + std::size_t(poseCount) * kPoseBytes + 8) {
        why = "its length does not match its " + std::to_string(count) + " steps and " +
              std::to_string(poseCount) + " poses (cut short?)";
        return std::nullopt;
    }
    Reader tail(bytes.substr(bytes.size() - 8));
    if (tail.Get<uint64_t>() != Fnv1a64(bytes.substr(0, bytes.size() - 8))) {
        why = "its checksum does not match (damaged)";
        return std::nullopt;
    }
    run.steps.resize(count);
    for (GhostStep& s : run.steps) {
        s.inputs.throttle = in.Get<float>();
        s.inputs.brake = in.Get<float>();
        s.inputs.steer = in.Get<float>();
        s.inputs.steerSpeedScale = in.Get<float>();
        s.inputs.returnSpeedScale = in.Get<float>();
        const uint8_t flags = in.Get<uint8_t>();
        s.gear = in.Get<int8_t>();
        s.inputs.handbrake = flags & kHandbrake;
        s.neutral = flags & kNeutral;
        s.semiAutomatic = flags & kSemiAutomatic;
        s.shifting = flags & kShifting;
        // What the car takes: pedals 0..1, steering -1..1, positive speed scales.
        engine::DriverInputs clamped = s.inputs;
        // Clamping a copy shows whether a value was out of range: any that changes is refused
        // rather than corrected. A NaN is refused as well, since it never equals anything.
        clamped.Clamp();
        if (!(clamped.throttle == s.inputs.throttle && clamped.brake == s.inputs.brake &&
              clamped.steer == s.inputs.steer &&
              clamped.steerSpeedScale == s.inputs.steerSpeedScale &&
              clamped.returnSpeedScale == s.inputs.returnSpeedScale) ||
            (flags & ~uint8_t(15)) != 0 || s.gear < -1) {
            why = "a step holds inputs no car takes";
            return std::nullopt;
        }
    }
    in.Get<uint32_t>();  // the pose count, read above
    run.poses.resize(poseCount);
    for (std::size_t i = 0; i < run.poses.size(); ++i) {
        GhostPose& p = run.poses[i];
        p.step = in.Get<uint32_t>();
        float v[13];
        for (float& f : v)
            f = in.Get<float>();
        p.position = {v[0], v[1], v[2]};
        // The file holds x, y, z, w, while this constructor takes w first, hence v[6] ahead of
        // v[3].
        p.rotation = engine::Quat(v[6], v[3], v[4], v[5]);  // (w, x, y, z)
        p.velocity = {v[7], v[8], v[9]};
        p.angularVelocity = {v[10], v[11], v[12]};
        bool finite = true;
        for (float f : v)
            finite = finite && std::isfinite(f) && std::fabs(f) < 1e6f;
        const float length = glm::length(p.rotation);
        // Steps must strictly rise, which also rules out two poses for one step. The rotation must
        // be of unit length to within 0.001: 1.0005 passes, 1.002 does not.
        if (p.step >= count || (i > 0 && p.step <= run.poses[i - 1].step) || !finite ||
            std::fabs(length - 1.0f) > 1e-3f) {
            why = "a pose is out of order or not a place a car can stand";
            return std::nullopt;
        }
    }
    return run;
}

// The first reason that applies is the one returned. ParseGhost leaves the level and vehicle
// numbers unchecked, so a vehicle index should be used only after this returns empty.
std::string GhostMismatch(const GhostRun& run, int level, uint64_t levelCheck, int vehicleCount,
                          uint32_t stepMicros) {
    if (run.level != level)
        return "it was driven on level " + std::to_string(run.level + 1);
    if (run.levelCheck != levelCheck)
        return "the level has changed since it was driven";
    if (run.vehicle < 0 || run.vehicle >= vehicleCount)
        return "it was driven with vehicle " + std::to_string(run.vehicle) +
               ", which is not in the game";
    if (run.stepMicros != stepMicros)
        return "its physics steps are " + std::to_string(run.stepMicros) + " µs, not " +
               std::to_string(stepMicros);
    return {};
}

}  // namespace game
