/*
 * Builds LevelData from the embedded level files, checking each value as it is read and throwing
 * DataError at the first bad one. ParseLevel reads the top-level fields, then the lot, then the
 * finish, which is checked against the lot, and last the optional lists, each through ReadList and
 * a reader for one entry. LoadAllLevels parses the whole set on first use and hands out the same
 * list afterwards.
 */
#include "content/data/level_data.h"

#include <algorithm>

#include "content/data/embedded_data.h"
#include "content/data/json_reader.h"

namespace content {
namespace {

// The thinnest a stage platform or a deck may be on any side, metres.
constexpr double kMinSide = 0.01;
// The range of a level's par, whole seconds.
constexpr int kMinPar = 5, kMaxPar = 900;

const ObstacleKind& Kind(const Field& f) {
    const std::string name = f.String();
    if (const ObstacleKind* kind = FindObstacleKind(name))
        return *kind;
    // Fail never returns, so no return statement is needed after it.
    f.Fail("unknown kind \"" + name + "\" (" + ObstacleKindNames() + ")");
}

// Indexed by the value of LevelSetting, so the order must match the enum. A new setting also needs
// kLevelSettingCount raised and its name added to the message in Setting.
constexpr const char* kSettingNames[kLevelSettingCount] = {"city", "supermarket", "deck", "harbour",
                                                           "night"};

LevelSetting Setting(const Field& f) {
    const std::string name = f.String();
    for (int i = 0; i < kLevelSettingCount; ++i)
        if (name == kSettingNames[i])
            return LevelSetting(i);
    f.Fail("unknown setting \"" + name + "\" (city, supermarket, deck, harbour, night)");
}

}  // namespace

const char* SettingName(LevelSetting setting) {
    const int i = int(setting);
    // A value outside the enum gives "city" instead of reading past the table.
    return i >= 0 && i < kLevelSettingCount ? kSettingNames[i] : "city";
}

namespace {

// The lot's Vec2 bounds hold x and z, so their y is compared with p.z and the height is ignored. A
// point exactly on the boundary counts as outside.
bool InLot(const LevelData& level, const engine::Vec3& p) {
    return p.x > level.lotMin.x && p.x < level.lotMax.x && p.z > level.lotMin.y &&
           p.z < level.lotMax.y;
}

void ReadLot(const Field& root, LevelData& level) {
    Field lot = root["lot"];
    lot.OnlyKnown({"min", "max"});
    level.lotMin = lot["min"].Vec2();
    level.lotMax = lot["max"].Vec2();
    // Swapped corners fail here as well: min x 10 with max x -10 gives a width of -20, which is
    // under 4.
    if (level.lotMax.x - level.lotMin.x < 4.0f || level.lotMax.y - level.lotMin.y < 4.0f)
        lot.Fail("the lot must be at least 4 m on each side, with max beyond min");
    if (!InLot(level, engine::Vec3(0.0f)))
        lot.Fail("the vehicle's start (the origin) is outside the lot");
}

void ReadFinish(const Field& root, LevelData& level) {
    Field finish = root["finish"];
    finish.OnlyKnown({"position", "yaw", "size", "bay", "bayOffset"});
    level.finishPosition = finish["position"].Vec3();
    level.finishYaw = float(finish.Number("yaw", 0.0, -360.0, 360.0));
    // The minimum of 0 only keeps negative sides out; the 0.5 m test on the smallest side below
    // sets the real limit.
    level.finishSize = finish.Extent("size", level.finishSize, 0.0);
    if (finish.Has("bay")) {
        level.finishBay = finish["bay"].Vec2();
        if (level.finishBay.x < 1.0f || level.finishBay.y < 1.0f)
            finish["bay"].Fail("a bay is at least 1 m wide and long");
    }
    if (finish.Has("bayOffset"))
        level.finishBayOffset = finish["bayOffset"].Vec2();
    if (!InLot(level, level.finishPosition))
        finish["position"].Fail("the finish is outside the lot");
    if (std::min({level.finishSize.x, level.finishSize.y, level.finishSize.z}) <= 0.5f)
        finish["size"].Fail("every side of the finish must be over 0.5 m");
}

ObstacleData ReadObstacle(const Field& o) {
    const ObstacleKind& k = Kind(o["kind"]);
    // The allowed members depend on the kind, so it is read first: "open" on a kind without motion
    // is refused as an unknown field.
    if (k.motion)
        o.OnlyKnown(
            {"kind", "position", "yaw", "size", "color", "closed", "move", "open", "offset"});
    else
        o.OnlyKnown({"kind", "position", "yaw", "size", "color"});
    ObstacleData d;
    // Points at the row that Kind found instead of copying it, so that row must outlive the level.
    d.kind = &k;
    d.position = o["position"].Vec3();
    d.yaw = float(o.Number("yaw", 0.0, -360.0, 360.0));
    d.size = o.Extent("size", k.defaultSize, 0.0);
    d.color = o.Color("color", k.defaultColor);
    if (std::min({d.size.x, d.size.y, d.size.z}) <= 0.01f)
        o["size"].Fail("every side must be over 1 cm");
    if (k.motion) {
        // The new cycle's own defaults serve as fallbacks: with no timing fields it stays at 4 s
        // closed, 1.5 s moving, 6 s open and offset 0.
        d.cycle.closed = float(o.Number("closed", d.cycle.closed, 0.5, 120.0));
        d.cycle.move = float(o.Number("move", d.cycle.move, 0.2, 20.0));
        d.cycle.open = float(o.Number("open", d.cycle.open, 1.0, 120.0));
        d.cycle.offset = float(o.Number("offset", d.cycle.offset, 0.0, 600.0));
    }
    return d;
}

StageData ReadStage(const Field& s) {
    s.OnlyKnown({"kind", "position", "size", "turn", "rise", "seconds"});
    StageData d;
    const std::string kind = s["kind"].String();
    if (kind == "turntable") {
        d.kind = StageKind::Turntable;
    } else if (kind == "lift") {
        d.kind = StageKind::Lift;
    } else {
        s["kind"].Fail("unknown stage kind \"" + kind + "\" (turntable, lift)");
    }
    d.position = s["position"].Vec3();
    d.size = s.Extent("size", d.size, kMinSide);
    // Turn and rise are both read and range-checked whatever the kind, so a lift may carry a turn
    // value without an error.
    d.turnDegrees = float(s.Number("turn", d.turnDegrees, -360.0, 360.0));
    d.rise = float(s.Number("rise", d.rise, 0.0, 20.0));
    d.seconds = float(s.Number("seconds", d.seconds, 0.5, 60.0));
    return d;
}

RampData ReadRamp(const Field& r) {
    r.OnlyKnown({"position", "yaw", "size", "rise"});
    RampData d;
    d.position = r["position"].Vec3();
    d.yaw = float(r.Number("yaw", 0.0, -360.0, 360.0));
    d.size = r["size"].Vec2();
    d.rise = float(r["rise"].Number(0.1, 10.0));
    if (d.size.x < 2.0f || d.size.y < 2.0f)
        r["size"].Fail("a ramp is at least 2 m wide and long");
    // size.y is the length in plan: a 16 m ramp may climb 4 m, and the shortest one, 2 m, only 0.5
    // m.
    if (d.rise > d.size.y * 0.25f)
        r["rise"].Fail("a ramp climbs at most 1 m in 4");
    return d;
}

DeckData ReadDeck(const Field& s) {
    s.OnlyKnown({"position", "size"});
    DeckData d;
    d.position = s["position"].Vec3();
    d.size = s["size"].Extent(kMinSide);
    return d;
}

// Each entry of the optional list `name` of `root`, read by `read`, onto `out`.
template <class T, class Read>
void ReadList(const Field& root, const char* name, std::vector<T>& out, Read read) {
    // An absent list leaves `out` empty, while a member that is not an array throws in Size.
    if (!root.Has(name))
        return;
    Field list = root[name];
    for (std::size_t i = 0; i < list.Size(); ++i)
        out.push_back(read(list.At(i)));
}

}  // namespace

uint64_t LevelTextCheck(std::string_view text) {
    // An empty text returns this starting value. The multiplication wraps modulo 2^64, and reading
    // unsigned chars keeps bytes above 127 from being sign-extended before the xor.
    uint64_t check = 14695981039346656037ull;
    for (unsigned char c : text)
        check = (check ^ c) * 1099511628211ull;
    return check;
}

LevelData ParseLevel(std::string_view text, const std::string& file) {
    const nlohmann::json doc = Field::Parse(text, file);
    Field root(doc, file, "");
    root.OnlyKnown({"title", "hint", "par", "lot", "finish", "obstacles", "stages", "decks",
                    "ramps", "setting"});
    LevelData level;
    level.file = file;
    // Taken from the raw text and not the parsed values, so a change in spacing alone gives a
    // different check.
    level.check = LevelTextCheck(text);
    level.title = root["title"].String();
    level.hint = root["hint"].String();
    level.par = root["par"].Int(kMinPar, kMaxPar);
    if (root.Has("setting"))
        level.setting = Setting(root["setting"]);
    // Must come before ReadFinish, whose InLot test uses the bounds stored here.
    ReadLot(root, level);
    ReadFinish(root, level);
    ReadList(root, "obstacles", level.obstacles, ReadObstacle);
    ReadList(root, "stages", level.stages, ReadStage);
    ReadList(root, "ramps", level.ramps, ReadRamp);
    ReadList(root, "decks", level.decks, ReadDeck);
    return level;
}

namespace {

std::vector<LevelData> ParseAllLevels() {
    std::vector<const EmbeddedFile*> files;
    // rfind with position 0 can match only at the start, which makes it a prefix test. The
    // reference matters: the pointers kept must refer to the entries themselves, not to a loop
    // copy.
    for (const auto& f : EmbeddedFiles())
        if (f.path.rfind("levels/", 0) == 0)
            files.push_back(&f);
    // Paths compare as text, so numbers need leading zeros to sort in order: "levels/level10.json"
    // comes before "levels/level2.json".
    std::sort(files.begin(), files.end(),
              [](const EmbeddedFile* a, const EmbeddedFile* b) { return a->path < b->path; });
    std::vector<LevelData> levels;
    for (const EmbeddedFile* f : files)
        levels.push_back(ParseLevel(f->text, std::string(f->path)));
    if (levels.empty())
        throw DataError("content/data/levels: no level files");
    return levels;
}

}  // namespace

// When parsing throws, the static stays uninitialised, so the next call parses again and throws
// again. Once built, the list lives until the program ends and callers may keep the reference.
const std::vector<LevelData>& LoadAllLevels() {
    // Scene builds ask for the list, some more than once per build: parse it only once.
    static const std::vector<LevelData> levels = ParseAllLevels();
    return levels;
}

}  // namespace content
