/*
 * Reads the driving keys from JSON and refuses unknown members, empty lists, unknown key names and
 * keys listed twice. LoadKeyBindings supplies the embedded text; ParseKeyBindings runs one local
 * reader per action, and these calls share the map of keys already taken.
 */
#include "content/data/key_bindings.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "content/data/embedded_data.h"
#include "content/data/json_reader.h"
#include "engine/input/input.h"

namespace content {
namespace {

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

}  // namespace

game::KeyBindings ParseKeyBindings(std::string_view text, const std::string& file) {
    const nlohmann::json doc = Field::Parse(text, file);
    const Field root(doc, file, "");
    root.OnlyKnown({"keys"});
    const Field keys = root["keys"];
    keys.OnlyKnown({"gas", "brake", "steerLeft", "steerRight", "handbrake"});

    game::KeyBindings b;
    std::map<std::string, std::string> boundTo;  // key name -> the field that binds it
    const auto read = [&](std::string_view action, std::vector<std::string>& out) {
        const Field list = keys[action];
        if (list.Size() == 0)
            list.Fail("expected at least one key name");
        for (std::size_t i = 0; i < list.Size(); ++i) {
            const Field f = list.At(i);
            // Lowered before both checks, so "W" and "w" count as the same key.
            const std::string name = Lower(f.String());
            if (!engine::Input::IsKeyName(name))
                f.Fail("\"" + name + "\" is not a key name");
            // emplace keeps the earlier entry when the name is taken, so it->second is the first
            // binding's path: "up" under gas and "Up" under brake fails at keys.brake[0] with "up"
            // already driving keys.gas[0].
            if (auto [it, fresh] = boundTo.emplace(name, f.path()); !fresh)
                f.Fail("\"" + name + "\" already drives " + it->second);
            out.push_back(name);
        }
    };
    // Each action is required, because keys[action] throws when the member is missing.
    read("gas", b.gas);
    read("brake", b.brake);
    read("steerLeft", b.steerLeft);
    read("steerRight", b.steerRight);
    read("handbrake", b.handbrake);
    return b;
}

game::KeyBindings LoadKeyBindings() {
    const std::string file = "controls.json";
    auto text = FindEmbedded(file);
    if (!text)
        throw DataError("content/data/controls.json: missing");
    return ParseKeyBindings(*text, file);
}

}  // namespace content
