#pragma once
// The data files under content/data, built into the program (see content/CMakeLists.txt).
// Paths are relative to content/data, with '/' separators: "levels/level01.json".

#include <optional>
#include <string_view>
#include <vector>

namespace content {

struct EmbeddedFile {
    std::string_view path;
    std::string_view text;
};

const std::vector<EmbeddedFile>& EmbeddedFiles();

inline std::optional<std::string_view> FindEmbedded(std::string_view path) {
    for (const auto& f : EmbeddedFiles())
        if (f.path == path)
            return f.text;
    return std::nullopt;
}

}  // namespace content
