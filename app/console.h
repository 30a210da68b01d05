#pragma once
// The automation console: one text command in, one line of JSON out. QA scripts, the
// end-to-end tests and bug reports drive the game through it. It works on the very
// scenes, components and store a player uses: a click on a hidden or non-interactable
// button fails exactly as the player's click would do nothing.
//
// Every command answers {"ok":true,...} or {"ok":false,"error":"..."}; a failed command
// changes nothing. Blank lines and lines starting with '#' get no answer.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace app {

class Console {
  public:
    using Json = nlohmann::ordered_json;
    // Runs one frame of the game (headless: a tick of 1/60 s; windowed: also draws).
    using FrameDriver = std::function<void()>;
    // A command handler gets the words after the command name and the raw rest of the
    // line after the first argument (for commands that take free text). It fills `answer`
    // and returns an error text, or nothing on success.
    struct Args {
        std::vector<std::string_view> words;  // words after the command name
        std::string_view rest;                // text after the first word following the name
        std::string_view restAfter2;          // text after the second word
    };
    using Handler = std::function<std::optional<std::string>(const Args&, Json& answer)>;
    // Adds fields to `inspect` answers (e.g. material, kinematic) for modules added later.
    using Inspector = std::function<void(engine::GameObject&, Json& answer)>;

    Console(engine::Engine& engine, FrameDriver advanceFrame);

    // Runs one input line. Returns the answer line (no newline), or nothing for blank and
    // comment lines.
    std::optional<std::string> Execute(std::string_view line);
    bool quitRequested() const { return quit_; }

    // Registers (or replaces) a command.
    void AddCommand(std::string name, Handler handler);
    void AddInspector(Inspector inspector) { inspectors_.push_back(std::move(inspector)); }
    // Something on screen that swallows game clicks (a full-screen ad). Returns the error
    // text for a click, or nothing when clicks reach the game.
    void SetClickBlocker(std::function<std::optional<std::string>()> blocker) {
        clickBlocker_ = std::move(blocker);
    }

    // Finds an object by console name: "Name", "Name#k" (k-th in creation order, 0-based),
    // or a path "A/B/C". Inactive objects count.
    engine::GameObject* Resolve(std::string_view name) const;
    // Finds the object a player's action on `name` means (click, type, pointer): as
    // Resolve, except that a bare name (no "#k") shared by several objects means the one
    // of them that is shown. When none or several of them are shown, returns null and
    // sets `error` to a message naming the candidates ("Restart#0, Restart#1, …").
    engine::GameObject* ResolveShown(std::string_view name, std::string& error) const;

    // Longest line handled; longer lines are refused whole (the runners read no more of
    // them than this, see line_reader.h, and answer with LineTooLongAnswer()).
    static constexpr std::size_t kMaxLineBytes = 4 * 1024 * 1024;
    static std::string LineTooLongAnswer();
    // Why a game click, typing or drag would not reach the game now (a full-screen ad on
    // show), or nothing when it would.
    std::optional<std::string> ClickBlocked() const {
        return clickBlocker_ ? clickBlocker_() : std::nullopt;
    }
    // Longest `wait` (seconds of real time) and `frames` a single command may ask for.
    static constexpr double kMaxWaitSeconds = 36000.0;
    static constexpr long long kMaxFrames = 2'160'000;

  private:
    void RegisterBuiltins();
    void RegisterFrameCommands();
    void RegisterObjectCommands();
    void RegisterStoreCommand();
    void RegisterDeviceCommands();
    // Every object a console name (without "#k") names, in creation order.
    std::vector<engine::GameObject*> Matches(std::string_view name) const;
    std::optional<std::string> Advance(long long frames, Json& answer);

    engine::Engine& engine_;
    FrameDriver advanceFrame_;
    std::map<std::string, Handler, std::less<>> commands_;
    std::vector<Inspector> inspectors_;
    std::function<std::optional<std::string>()> clickBlocker_;
    bool quit_ = false;
};

// Answers {"ok":false,"error":"not available: <what>"} for a command a build cannot serve.
Console::Handler NotAvailable(std::string what);

}  // namespace app
