#pragma once
// The keyboard's driving keys as data (content/data/controls.json):
//     { "keys": { "gas": ["up", "w"], "brake": [...], "steerLeft": [...],
//                 "steerRight": [...], "handbrake": [...] } }
// Every action is listed with one or more key names the Input service knows (input.h,
// any letter case, stored in lower case); a key drives one action only.

#include <string>
#include <string_view>

#include "game/driving/key_bindings.h"

namespace content {

// Parses and validates; throws DataError naming the file and field.
game::KeyBindings ParseKeyBindings(std::string_view text, const std::string& file);
// content/data/controls.json, built into the program.
game::KeyBindings LoadKeyBindings();

}  // namespace content
