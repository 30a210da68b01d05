/*
 * Two routes fill one map of finished clips: Get() makes a clip the moment it is asked for, while
 * PrebuildStep() moves a single job along the prebuild order, one slice a call. They share job_
 * and jobName_, so a request for the half-made clip completes that job, and a later step passes
 * over whatever is already in the map.
 */
#include "content/audio/sound_bank.h"

#include <string>
#include <utility>

#include "content/audio/sounds.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace content {

SoundBank& SoundBank::Of(engine::Engine& engine) {
    return engine.Service<SoundBank>();
}

engine::ClipRef SoundBank::Get(std::string_view name) {
    if (auto it = clips_.find(name); it != clips_.end())
        return it->second;
    engine::ClipRef clip;
    if (lengthsOnly_) {
        clip = Sounds::LengthOnly(name);
        // The half-made copy is dropped, or inProgress() would go on naming a clip that is already
        // in the map.
        if (jobName_ == name) {
            job_ = SynthJob{};
            jobName_ = {};
        }
    } else if (job_.valid() && jobName_ == name) {
        // Begun by the prebuild: finish it here rather than start again.
        clip = Sounds::Wrap(name, job_.Finish());
        jobName_ = {};
    } else {
        clip = Sounds::Build(name);
    }
    // A failure is neither stored nor counted, so asking again for the same unknown name logs
    // again.
    if (!clip) {
        engine::Log::Warning("sounds: no clip named '" + std::string(name) + "'");
        return nullptr;
    }
    ++madeOnDemand_;
    clips_.emplace(std::string(name), clip);
    return clip;
}

bool SoundBank::IsReady(std::string_view name) const {
    return clips_.find(name) != clips_.end();
}

bool SoundBank::complete() const {
    return clips_.size() == Sounds::Names().size();
}

bool SoundBank::PrebuildStep() {
    const auto& order = Sounds::PrebuildOrder();
    // Skip what Get() made meanwhile.
    while (next_ < order.size() && IsReady(order[next_]))
        ++next_;
    if (next_ == order.size())
        return false;
    if (lengthsOnly_) {
        // (a clip begun before the switch is not finished: its length is all it needs)
        job_ = SynthJob{};
        jobName_ = {};
        ++prebuildSteps_;
        clips_.emplace(std::string(order[next_]), Sounds::LengthOnly(order[next_]));
        ++next_;
        while (next_ < order.size() && IsReady(order[next_]))
            ++next_;
        return next_ < order.size();
    }
    if (!job_.valid()) {
        jobName_ = order[next_];
        job_ = Sounds::Start(jobName_);
    }
    ++prebuildSteps_;
    if (job_.Step()) {
        clips_.emplace(std::string(jobName_), Sounds::Wrap(jobName_, job_.Take()));
        jobName_ = {};
        ++next_;
    }
    // Without this second skip the call could return true when Get() had already made every
    // remaining clip.
    while (next_ < order.size() && IsReady(order[next_]))
        ++next_;
    return next_ < order.size();
}

}  // namespace content
