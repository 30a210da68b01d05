#pragma once
// A disk that is full for this process: while a FileSizeCap lives, no file may grow past
// `bytes` (RLIMIT_FSIZE), and a write past it fails with EFBIG instead of the SIGXFSZ that
// would end the test. The old limit and signal handler come back on destruction (or at
// Lift()), so a failed assertion cannot leave the cap on the tests that follow.

#include <sys/resource.h>

#include <csignal>
#include <cstdint>

namespace spoton_test {

class FileSizeCap {
  public:
    explicit FileSizeCap(std::uintmax_t bytes) {
        if (::getrlimit(RLIMIT_FSIZE, &saved_) != 0)
            return;
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit capped = saved_;
        capped.rlim_cur = rlim_t(bytes);
        on_ = ::setrlimit(RLIMIT_FSIZE, &capped) == 0;
        if (!on_)
            std::signal(SIGXFSZ, oldHandler_);
    }
    ~FileSizeCap() { Lift(); }
    FileSizeCap(const FileSizeCap&) = delete;
    FileSizeCap& operator=(const FileSizeCap&) = delete;

    // True while the cap holds (false when the limit could not be set).
    bool on() const { return on_; }

    // Room again: the old limit and handler are back.
    void Lift() {
        if (!on_)
            return;
        on_ = false;
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, oldHandler_);
    }

  private:
    rlimit saved_{};
    void (*oldHandler_)(int) = SIG_DFL;
    bool on_ = false;
};

}  // namespace spoton_test
