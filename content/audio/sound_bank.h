#pragma once
// The clips of the game made so far, and the making of the rest ahead of use.
//
// Synthesising every clip costs about 0.2 s in a release build (a music track alone is
// 35–60 ms), far too much for the frame that builds a scene. The splash therefore runs
// the prebuild: PrebuildStep() once a frame, each call one slice of one clip (see
// synth_job.h), in Sounds::PrebuildOrder(). It needs about 110 frames, so at 60 Hz it is
// done well inside the splash's 3 s, and a scene built afterwards finds its clips ready.
//
// Get() never waits for the prebuild: a clip not yet made is made at once (one the
// prebuild has begun is finished from where it stopped, not begun again), so a console
// script that loads a level at once, or a test that never shows the splash, hears the
// same clips, only with a longer build. Either way the samples are those of
// Sounds::Build() to the bit, and the order of work depends only on the frames and the
// calls, never on the clock, so headless runs stay deterministic.
//
// Main thread only.

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

#include "content/audio/synth_job.h"
#include "engine/audio/audio_clip.h"

namespace engine {
class Engine;
}

namespace content {

class SoundBank {
  public:
    // The engine's bank, behind Sounds::Get (made empty on first use, filled by the
    // splash's prebuild). Each engine has its own.
    static SoundBank& Of(engine::Engine& engine);

    // The clip named `name`: the one made already, or made now; null (and a log line) for
    // an unknown name.
    engine::ClipRef Get(std::string_view name);
    // Whether `name` is made, so Get() returns it without synthesising anything.
    bool IsReady(std::string_view name) const;
    // One slice of the prebuild: the first clip of Sounds::PrebuildOrder() not yet made is
    // begun or taken one slice further (and kept once finished). Returns true while clips
    // are left to make afterwards; false, doing nothing, once every clip is made.
    bool PrebuildStep();

    // Runs with no sound device (the silent backend: headless runs, the level checker)
    // need only each clip's length: from now on every clip not made yet is made as a
    // length-only clip (Sounds::LengthOnly), with no sample synthesised. Clips made
    // before stay as they are. Default false.
    void SetLengthsOnly(bool lengthsOnly) { lengthsOnly_ = lengthsOnly; }
    bool lengthsOnly() const { return lengthsOnly_; }

    // Every clip of Sounds::Names() is made.
    bool complete() const;
    // Clips made so far, by either way.
    int readyCount() const { return int(clips_.size()); }
    // Clips Get() had to make or finish itself because the prebuild had not done them.
    int madeOnDemand() const { return madeOnDemand_; }
    // Slices the prebuild has run.
    int prebuildSteps() const { return prebuildSteps_; }
    // The clip the prebuild is in the middle of; empty when none.
    std::string_view inProgress() const { return jobName_; }

  private:
    std::map<std::string, engine::ClipRef, std::less<>> clips_;  // made clips by name
    std::string_view jobName_;  // the clip `job_` makes (a name from the catalogue)
    SynthJob job_;              // the prebuild's clip in the making; empty when none
    std::size_t next_ = 0;      // index into Sounds::PrebuildOrder() of the next to make
    int madeOnDemand_ = 0;      // see madeOnDemand()
    int prebuildSteps_ = 0;     // see prebuildSteps()
    bool lengthsOnly_ = false;  // see SetLengthsOnly()
};

}  // namespace content
