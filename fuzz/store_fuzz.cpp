// Fuzz target: stored values. One input is a series of values written straight into the
// progress store file, as a hand edit or an older build could leave them, over the game's
// own keys (plain and indexed) and arbitrary ones:
//   byte 0: what   bits 0-1: 0 int, 1 string, 2 int read back, 3 string read back
//                  bit 2: the key is raw bytes (else one of the game's keys, by number)
//   then the key (a number byte, or a length byte and that many bytes) and the value
//   (4 bytes, little-endian, or a length byte and that many bytes).
// Then the store is closed, opened again, and the game (started once per process) is played
// on it: the garage (with its browsing and the shop), then the driving scene for a moment.
//
// Promises checked: every value reads back as written, by kind, also after the store was
// closed and opened again (ints as ints, strings byte for byte, a key holding the other
// kind reads as 0 or ""), the store stays on its file; the game never crashes on any value,
// the garage's coin label shows a number and the plate shows no more than its field takes.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "app/game_app.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "engine/ui/text3d.h"
#include "engine/ui/utf8.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/scratch_folder.h"
#include "game/customization/car_custom_manager.h"
#include "game/customization/number_plate.h"
#include "game/garage/main_menu.h"
#include "game/progress/progress_store.h"

namespace {

using spoton_fuzz::Check;
using Value = std::variant<int32_t, std::string>;

// The keys the game reads, by number: the plain ones, then indexed ones of levels,
// vehicles and items (indices in and out of every list).
std::string GameKey(uint8_t n) {
    using game::ProgressStore;
    static constexpr std::string_view kPlain[] = {
        ProgressStore::kFirstRun,      ProgressStore::kCoins,       ProgressStore::kSound,
        ProgressStore::kMusic,         ProgressStore::kControls,    ProgressStore::kSelectedCar,
        ProgressStore::kSelectedLevel, ProgressStore::kCurrentLevel};
    static constexpr std::string_view kIndexed[] = {
        ProgressStore::kLevels,     ProgressStore::kVehicles,      ProgressStore::kColor,
        ProgressStore::kDecals,     ProgressStore::kDecalsEquiped, ProgressStore::kRims,
        ProgressStore::kNumberPlate};
    constexpr std::size_t plain = std::size(kPlain);
    if (n < plain)
        return std::string(kPlain[n]);
    n = uint8_t(n - plain);
    const std::string_view prefix = kIndexed[n % std::size(kIndexed)];
    const int index = (n / std::size(kIndexed)) % 14;  // 0..13: beyond six cars, thirty levels
    return ProgressStore::Key(prefix, index);
}

app::GameOptions Headless(const std::filesystem::path& dataDir) {
    app::GameOptions o;
    o.headless = true;
    o.dataDir = dataDir;  // never the player's own progress
    return o;
}

spoton_fuzz::ScratchFolder& Scratch() {
    static spoton_fuzz::ScratchFolder folder("spoton-store-fuzz");
    return folder;
}

// The game, started once per process (its own store in a folder of its own); each input's
// store is handed to it in place of the one before.
struct Game {
    spoton_fuzz::ScratchFolder folder{"spoton-store-fuzz-game"};
    app::GameApp app{Headless(folder.path()),
                     [this] { app.engine().Tick(engine::Engine::kHeadlessFrameNanos); }};
    engine::Prefs* own = nullptr;          // the store the game started with
    std::unique_ptr<engine::Prefs> input;  // the store of the input being played

    Game() {
        engine::Log::SetEchoToStderr(false);
        own = &app.engine().Get<engine::Prefs>();
        app.Launch();
        app.console().Execute("wait 3.2");
    }
    // Closes the last input's store (the game back on its own) so its folder can go.
    void Release() {
        app.engine().ProvideExternal<engine::Prefs>(own);
        input.reset();
    }
    void Use(std::unique_ptr<engine::Prefs> store) {
        input = std::move(store);
        app.engine().ProvideExternal<engine::Prefs>(input.get());
    }
};

Game& TheGame() {
    static Game game;
    return game;
}

void CheckReadsBack(const engine::Prefs& store, const std::map<std::string, Value>& written) {
    for (const auto& [key, value] : written) {
        if (const auto* number = std::get_if<int32_t>(&value)) {
            Check(store.GetInt(key) == *number, "an int reads back as written");
            Check(store.GetString(key).empty(), "an int key reads as no text");
        } else {
            Check(store.GetString(key) == std::get<std::string>(value),
                  "a string reads back byte for byte");
            Check(store.GetInt(key) == 0, "a string key reads as no number");
        }
        Check(store.HasKey(key), "a written key is there");
    }
}

bool IsNumber(const std::string& text) {
    std::size_t i = text.size() > 1 && text[0] == '-' ? 1 : 0;
    if (i >= text.size())
        return false;
    for (; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9')
            return false;
    return true;
}

void Play(std::unique_ptr<engine::Prefs> store) {
    Game& game = TheGame();
    game.Use(std::move(store));
    app::Console& console = game.app.console();
    console.Execute("load Garage");
    console.Execute("frames 3");
    if (game::MainMenu* menu = game::MainMenu::Instance(game.app.engine())) {
        Check(menu->TotalCoins && IsNumber(menu->TotalCoins->text), "the coin label is a number");
        const auto* shop = game::CarCustomManager::Instance(game.app.engine());
        if (menu->VehicleSpawned && shop && shop->NumberInput)
            if (auto* plates = menu->VehicleSpawned->GetComponent<game::NumberPlate>()) {
                const int limit = shop->NumberInput->characterLimit;
                for (const auto& label : {plates->FrontPlate, plates->BackPlate})
                    Check(!label || limit <= 0 ||
                              engine::utf8::Prefix(label->text, std::size_t(limit)).size() ==
                                  label->text.size(),
                          "a plate shows no more than its field takes");
            }
    }
    for (const char* command :
         {"click Next", "click Prev", "click Customize", "frames 2", "load GamePlay", "drive 1 0.3",
          "frames 20", "click OnPause", "ad close", "click Restart", "frames 2"})
        console.Execute(command);
    Check(game.input->IsPersistent(), "the store stays on its file");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Log::SetEchoToStderr(false);
    TheGame().Release();
    Scratch().Empty();
    std::string_view in(reinterpret_cast<const char*>(data), size);
    auto byte = [&in]() -> uint8_t {
        if (in.empty())
            return 0;
        const auto b = uint8_t(in[0]);
        in.remove_prefix(1);
        return b;
    };
    auto bytes = [&in, &byte]() {
        const std::size_t n = std::min<std::size_t>(byte(), in.size());
        std::string out(in.substr(0, n));
        in.remove_prefix(n);
        return out;
    };

    std::map<std::string, Value> written;
    {
        auto store = engine::Prefs::Open(Scratch().path());
        Check(store->IsPersistent(), "a fresh store lives on its file");
        while (!in.empty()) {
            const uint8_t what = byte();
            const std::string key = (what & 4) ? bytes() : GameKey(byte());
            if ((what & 3) == 0 || (what & 3) == 2) {
                uint32_t v = 0;
                for (int i = 0; i < 4; ++i)
                    v |= uint32_t(byte()) << (8 * i);
                store->SetInt(key, int32_t(v));
                written[key] = int32_t(v);
            } else {
                std::string value = bytes();
                store->SetString(key, value);
                written[key] = std::move(value);
            }
            if ((what & 3) >= 2)
                CheckReadsBack(*store, written);
        }
        CheckReadsBack(*store, written);
    }
    auto store = engine::Prefs::Open(Scratch().path());
    Check(store->IsPersistent(), "the store opens again on its file");
    CheckReadsBack(*store, written);
    Check(store->Dump().size() == written.size(), "nothing more, nothing less");
    Play(std::move(store));
    engine::Log::TakeLines();
    return 0;
}
