#pragma once
// Writing a screenshot's PNG so that a file that could not be written (a full disk,
// /dev/full, a folder that is not there) is reported, not answered as done.

#include <optional>
#include <string>

namespace app {

// Encodes `rgba` (`width` x `height` pixels, 4 bytes each, rows top-down unless stb's
// vertical flip is on) as PNG into `path`. Returns an error text, or nothing once every
// byte was written and the file closed.
std::optional<std::string> WritePngFile(const std::string& path, int width, int height,
                                        const unsigned char* rgba);

}  // namespace app
