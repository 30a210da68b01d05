#pragma once
// Small shared pieces of the fault tests: a scratch folder, the store file's name, the
// log lines the game wrote about its store.

#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

namespace spoton_fault {

// A fresh empty folder under the system temp folder, removed (with everything in it, any
// permissions a test took away given back first) when this goes away.
class ScratchDir {
  public:
    ScratchDir() {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() /
                ("spoton-fault-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~ScratchDir() {
        namespace fs = std::filesystem;
        std::error_code ec;
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
        for (auto it = fs::recursive_directory_iterator(path_, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;  // the folder; its name carries the process id
};

// The store file the game keeps in its data folder.
inline std::filesystem::path StoreFileIn(const std::filesystem::path& dataDir) {
    return dataDir / "progress.db";
}

// The lines of a `log` answer that the progress store wrote.
inline std::vector<std::string> StoreLogLines(const nlohmann::json& logAnswer) {
    std::vector<std::string> lines;
    if (logAnswer.is_object() && logAnswer["lines"].is_array())
        for (const auto& l : logAnswer["lines"])
            if (l.is_string() && l.get<std::string>().find("prefs:") != std::string::npos)
                lines.push_back(l.get<std::string>());
    return lines;
}

}  // namespace spoton_fault
