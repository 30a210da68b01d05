#include "app/png_file.h"

#include <stb/stb_image_write.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace app {

std::optional<std::string> WritePngFile(const std::string& path, int width, int height,
                                        const unsigned char* rgba) {
    // Encoded in memory first: stb's own file writer ignores failed writes.
    std::vector<unsigned char> png;
    auto append = [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<unsigned char>*>(context);
        const auto* bytes = static_cast<const unsigned char*>(data);
        out->insert(out->end(), bytes, bytes + size);
    };
    if (!stbi_write_png_to_func(append, &png, width, height, 4, rgba, width * 4) || png.empty())
        return "cannot encode the PNG for " + path;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return "cannot write " + path + ": " + std::strerror(errno);
    const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    int error = written ? 0 : errno;
    if (std::fflush(file) != 0 && error == 0)
        error = errno;
    if (std::fclose(file) != 0 && error == 0)
        error = errno;
    if (!written || error != 0) {
        // What was written is left as it is: the path may be no regular file at all.
        return "cannot write " + path + ": " + std::strerror(error != 0 ? error : EIO);
    }
    return std::nullopt;
}

}  // namespace app
