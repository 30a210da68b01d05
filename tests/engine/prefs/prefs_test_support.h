#pragma once
// Shared helpers for the preferences store tests: throw-away folders, file bytes, captured
// log lines, and a way to be held to file permissions even when the tests run as root.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>
#ifdef __linux__
#include <linux/capability.h>
#include <sys/syscall.h>
#endif

#include "engine/core/log.h"

namespace prefs_test {

namespace fs = std::filesystem;

// A fresh, empty folder under the system temp folder; removed, with everything in it, on
// destruction (permissions a test took away are given back first).
class TempFolder {
  public:
    TempFolder() {
        static int counter = 0;
        path_ = fs::temp_directory_path() /
                ("spoton-prefs-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ec;
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
        for (auto it = fs::recursive_directory_iterator(path_, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        }
        fs::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const fs::path& Path() const { return path_; }

  private:
    fs::path path_;
};

inline std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const fs::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The names in `folder`, sorted.
inline std::vector<std::string> FileNames(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Silences the log's echo and starts every test with an empty log buffer.
class LogCapture : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Log::SetEchoToStderr(false);
        engine::Log::TakeLines();
    }
    void TearDown() override { engine::Log::SetEchoToStderr(true); }

    static std::vector<std::string> TakeLog() { return engine::Log::TakeLines(); }
};

// While alive, the calling thread is held to file permissions the way a player's account
// is: when running as root, the rights to override them are dropped from the effective set
// and given back on destruction. Held() is false if that was not possible.
class PlainFileRights {
  public:
    PlainFileRights() {
        if (::geteuid() != 0) {
            held_ = true;
            return;
        }
#ifdef __linux__
        if (::syscall(SYS_capget, &header_, saved_) != 0)
            return;
        __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
        reduced[0].effective &=
            ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
        if (::syscall(SYS_capset, &header_, reduced) != 0)
            return;
        dropped_ = true;
        held_ = true;
#endif
    }
    ~PlainFileRights() {
#ifdef __linux__
        if (dropped_)
            ::syscall(SYS_capset, &header_, saved_);
#endif
    }
    PlainFileRights(const PlainFileRights&) = delete;
    PlainFileRights& operator=(const PlainFileRights&) = delete;

    bool Held() const {
        return held_;
    }

  private:
    bool held_ = false;
    bool dropped_ = false;
#ifdef __linux__
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2] = {};
#endif
};

}  // namespace prefs_test
