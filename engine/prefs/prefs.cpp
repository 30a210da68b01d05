#include "engine/prefs/prefs.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <limits>
#include <system_error>
#include <utility>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <unistd.h>
#define SPOTON_PREFS_HAS_FSYNC 1
#endif

#include "engine/core/assert.h"
#include "engine/core/log.h"
#include "engine/prefs/damaged_file.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {
namespace fs = std::filesystem;

namespace {

// In the browser the store's folder lives in memory, mirrored in the page's persistent
// storage (IndexedDB): every committed write and every flush asks the page to copy the
// changed files there (the page runs one copy at a time and another one after it when
// more writes came in meanwhile; see app/web/spoton_page.js).
void PersistToDevice() {
#ifdef __EMSCRIPTEN__
    EM_ASM({
        if (Module["spotonPersist"])
            Module["spotonPersist"]();
    });
#endif
}

// How long the store waits for another process (a second copy of the game, a developer's
// sqlite3 shell) to release the file before giving up on it, in milliseconds.
constexpr int kBusyTimeoutMs = 250;

// The table. Keys are BLOBs so that any bytes work and sort bytewise; the value column has no
// declared type, so SQLite keeps integers as INTEGER and strings as BLOB exactly as bound.
constexpr const char* kCreateSchemaSql =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE IF NOT EXISTS prefs (key BLOB NOT NULL PRIMARY KEY, value NOT NULL)"
    " WITHOUT ROWID;"
    "PRAGMA application_id = 1397772116;"  // 0x53504F54, "SPOT": marks the file as ours
    "PRAGMA user_version = 1;"             // layout of the table above
    "COMMIT;";
constexpr int32_t kApplicationId = 1397772116;
constexpr const char* kHasTableSql =
    "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'prefs'";
// Everything a database file declares: tables, indexes, triggers, views.
constexpr const char* kSchemaSql =
    "SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY type, name";
// SQLite's unix file layer takes paths of at most 512 bytes, companions included: the
// store file's own path may be at most that less the longest suffix ("-journal").
constexpr std::size_t kMaxStorePathBytes = 512 - 8;
constexpr const char* kSelectSql = "SELECT value FROM prefs WHERE key = ?1";
constexpr const char* kUpsertSql =
    "INSERT INTO prefs (key, value) VALUES (?1, ?2)"
    " ON CONFLICT (key) DO UPDATE SET value = excluded.value";
constexpr const char* kDumpSql =
    "SELECT key, value FROM prefs WHERE typeof(key) = 'blob' ORDER BY key";

void Warn(const std::string& line) {
    Log::Warning("prefs: " + line);
}

std::string Quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

// A key as it can appear in a log line: printable ASCII kept, other bytes as \xNN, long keys
// cut short.
std::string Printable(std::string_view bytes) {
    constexpr std::size_t kMaxShown = 64;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < bytes.size() && i < kMaxShown; ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c >= 0x20 && c < 0x7f && c != '\\') {
            out += static_cast<char>(c);
        } else {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 0xf];
        }
    }
    if (bytes.size() > kMaxShown)
        out += "...";
    return out;
}

// Damage that setting the file aside can cure, as opposed to a busy, locked or unreachable
// file, which is left alone.
bool IsDamage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string Utf8(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// For a "file:" URI: everything but unreserved characters and '/' percent-encoded.
std::string UriEscape(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~' ||
                           c == '/';
        if (plain) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xf];
        }
    }
    return out;
}

bool IsBareFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..")
        return false;
    return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

// SQLite stores NULL when handed a null pointer, even with length 0; an empty key or string
// must stay an empty BLOB.
const void* BlobPointer(std::string_view bytes) {
    static constexpr char kEmpty = 0;
    return bytes.empty() ? &kEmpty : bytes.data();
}

// A text column converted to UTF-8 (SQLite converts from the file's encoding).
std::string TextColumn(sqlite3_stmt* statement, int column) {
    const unsigned char* text = sqlite3_column_text(statement, column);
    const int size = sqlite3_column_bytes(statement, column);  // after _text, as documented
    if (text == nullptr || size <= 0)
        return {};
    return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size));
}

std::string ColumnBytes(sqlite3_stmt* statement, int column) {
    const void* data = sqlite3_column_blob(statement, column);  // before _bytes, as documented
    const int size = sqlite3_column_bytes(statement, column);
    if (data == nullptr || size <= 0)
        return {};
    return std::string(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

// Only this store writes the file, so values are INTEGERs that fit or BLOBs. Should someone
// edit the file by hand, wider integers are clamped and everything else reads as bytes.
int32_t ClampToInt32(sqlite3_int64 value) {
    return static_cast<int32_t>(std::clamp<sqlite3_int64>(
        value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

PrefsEntry EntryFromRow(sqlite3_stmt* statement) {
    PrefsEntry entry;
    entry.key = ColumnBytes(statement, 0);
    if (sqlite3_column_type(statement, 1) == SQLITE_INTEGER) {
        entry.kind = PrefsKind::Int;
        entry.intValue = ClampToInt32(sqlite3_column_int64(statement, 1));
    } else {
        entry.kind = PrefsKind::String;
        entry.stringValue = ColumnBytes(statement, 1);
    }
    return entry;
}

// Syncs a folder so that a newly created file's name survives power loss too.
void SyncFolder(const fs::path& folder) {
#ifdef SPOTON_PREFS_HAS_FSYNC
    const fs::path path = folder.empty() ? fs::path(".") : folder;
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
#else
    (void)folder;
#endif
}

}  // namespace

// One SQLite connection with its cached statements. Calls return SQLite result codes;
// turning them into log lines and fallbacks is the job of Prefs.
class PrefsDatabase {
  public:
    PrefsDatabase() = default;
    ~PrefsDatabase() { Close(); }
    PrefsDatabase(const PrefsDatabase&) = delete;
    PrefsDatabase& operator=(const PrefsDatabase&) = delete;

    int Open(const std::string& name, int flags) {
        const int code = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr);
        if (db_ != nullptr) {
            sqlite3_extended_result_codes(db_, 1);
            sqlite3_busy_timeout(db_, kBusyTimeoutMs);
            // The file may have been written by someone else: nothing it declares runs
            // here (no triggers, no views, no functions from its schema), and its schema
            // cannot be written to through ordinary statements.
            sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
            sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
            sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
            sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
        }
        return code;
    }

    int ExtendedCode() const {
        return db_ != nullptr ? sqlite3_extended_errcode(db_) : SQLITE_NOMEM;
    }

    bool InTransaction() const { return db_ != nullptr && sqlite3_get_autocommit(db_) == 0; }

    // The file's application id and every schema row as "type name tbl_name sql" lines.
    int ReadSchema(int32_t* applicationId, std::vector<std::string>* rows) {
        if (db_ == nullptr)
            return SQLITE_MISUSE;
        sqlite3_stmt* query = nullptr;
        int code = sqlite3_prepare_v2(db_, "PRAGMA application_id", -1, &query, nullptr);
        if (code == SQLITE_OK) {
            code = sqlite3_step(query);
            if (code == SQLITE_ROW) {
                *applicationId = sqlite3_column_int(query, 0);
                code = SQLITE_OK;
            }
        }
        sqlite3_finalize(query);
        if (code != SQLITE_OK)
            return code;
        code = sqlite3_prepare_v2(db_, kSchemaSql, -1, &query, nullptr);
        if (code == SQLITE_OK) {
            while ((code = sqlite3_step(query)) == SQLITE_ROW) {
                std::string row;
                for (int column = 0; column < 4; ++column) {
                    row += column == 0 ? "" : " ";
                    row += TextColumn(query, column);
                }
                rows->push_back(std::move(row));
            }
            if (code == SQLITE_DONE)
                code = SQLITE_OK;
        }
        sqlite3_finalize(query);
        return code;
    }

    // The latest error in words, for log lines.
    std::string Message() const {
        return db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(SQLITE_NOMEM);
    }

    bool IsReadOnly() const { return db_ != nullptr && sqlite3_db_readonly(db_, "main") == 1; }

    int Exec(const char* sql) {
        if (db_ == nullptr)
            return SQLITE_MISUSE;
        return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    }

    // Runs SQLite's quick_check. Returns its result code; when the check ran but found a
    // problem, `problem` holds the first one.
    int QuickCheck(std::string* problem) {
        if (db_ == nullptr)
            return SQLITE_MISUSE;
        sqlite3_stmt* check = nullptr;
        int code = sqlite3_prepare_v2(db_, "PRAGMA quick_check(1)", -1, &check, nullptr);
        if (code == SQLITE_OK) {
            while ((code = sqlite3_step(check)) == SQLITE_ROW) {
                // As text in UTF-8 whatever the file's own text encoding (a UTF-16 file
                // says "ok" in two bytes per letter).
                std::string line = TextColumn(check, 0);
                // SQLite's report spans lines; the log wants one.
                std::replace(line.begin(), line.end(), '\n', ' ');
                if (line != "ok" && problem->empty())
                    *problem = line;
            }
            if (code == SQLITE_DONE)
                code = SQLITE_OK;
        }
        sqlite3_finalize(check);
        return code;
    }

    // Whether the file has our table. Returns a result code; `present` says the answer.
    int HasTable(bool* present) {
        if (db_ == nullptr)
            return SQLITE_MISUSE;
        sqlite3_stmt* query = nullptr;
        int code = sqlite3_prepare_v2(db_, kHasTableSql, -1, &query, nullptr);
        *present = false;
        if (code == SQLITE_OK) {
            code = sqlite3_step(query);
            *present = code == SQLITE_ROW;
            if (code == SQLITE_ROW || code == SQLITE_DONE)
                code = SQLITE_OK;
        }
        sqlite3_finalize(query);
        return code;
    }

    // Creates the table (and marks the file) unless it is there already, so that a file we
    // may only read is not written to.
    int EnsureSchema() {
        bool present = false;
        int code = HasTable(&present);
        if (code != SQLITE_OK || present)
            return code;
        code = Exec(kCreateSchemaSql);
        if (code != SQLITE_OK && sqlite3_get_autocommit(db_) == 0)
            Exec("ROLLBACK");
        return code;
    }

    // Prepares the cached statements (those not prepared yet). Preparing reads the schema
    // only, so it also checks, without writing, that an existing table has our layout.
    int Prepare() {
        int code = select_ ? SQLITE_OK : PrepareOne(kSelectSql, &select_);
        if (code == SQLITE_OK && upsert_ == nullptr)
            code = PrepareOne(kUpsertSql, &upsert_);
        if (code == SQLITE_OK && dump_ == nullptr)
            code = PrepareOne(kDumpSql, &dump_);
        return code;
    }

    // Looks `key` up and hands the row to `onRow`. Returns SQLITE_ROW when found,
    // SQLITE_DONE when absent, an error code otherwise.
    template <typename OnRow>
    int Find(std::string_view key, OnRow&& onRow) {
        if (select_ == nullptr)
            return SQLITE_MISUSE;
        int code = BindKey(select_, key);
        if (code == SQLITE_OK) {
            code = sqlite3_step(select_);
            if (code == SQLITE_ROW)
                onRow(select_);
        }
        sqlite3_reset(select_);
        sqlite3_clear_bindings(select_);
        return code;
    }

    int Upsert(std::string_view key, const std::variant<int32_t, std::string_view>& value) {
        if (upsert_ == nullptr)
            return SQLITE_MISUSE;
        int code = BindKey(upsert_, key);
        if (code == SQLITE_OK) {
            if (const auto* number = std::get_if<int32_t>(&value)) {
                code = sqlite3_bind_int64(upsert_, 2, *number);
            } else {
                const std::string_view bytes = std::get<std::string_view>(value);
                code = sqlite3_bind_blob64(upsert_, 2, BlobPointer(bytes), bytes.size(),
                                           SQLITE_STATIC);
            }
        }
        if (code == SQLITE_OK) {
            code = sqlite3_step(upsert_);
            if (code == SQLITE_DONE)
                code = SQLITE_OK;
        }
        sqlite3_reset(upsert_);
        sqlite3_clear_bindings(upsert_);
        return code;
    }

    // Appends every row, sorted by key. Works on a connection that was never fully prepared
    // (a file we may only read); a missing table counts as an error.
    int DumpInto(std::vector<PrefsEntry>* entries) {
        if (dump_ == nullptr) {
            const int code = PrepareOne(kDumpSql, &dump_);
            if (code != SQLITE_OK)
                return code;
        }
        int code = SQLITE_OK;
        while ((code = sqlite3_step(dump_)) == SQLITE_ROW)
            entries->push_back(EntryFromRow(dump_));
        sqlite3_reset(dump_);
        return code == SQLITE_DONE ? SQLITE_OK : code;
    }

    // Copies the write-ahead log into the main file and syncs it (synchronous=NORMAL syncs
    // at every checkpoint), then empties the log.
    int Checkpoint() {
        if (db_ == nullptr)
            return SQLITE_MISUSE;
        return sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    }

    // Closes without the checkpoint SQLite normally does on close: a file we are about to set
    // aside must not be written to on the way out.
    void CloseWithoutCheckpoint() {
        if (db_ != nullptr)
            sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        Close();
    }

    void Close() {
        for (sqlite3_stmt** statement : {&select_, &upsert_, &dump_}) {
            sqlite3_finalize(*statement);
            *statement = nullptr;
        }
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }

  private:
    int PrepareOne(const char* sql, sqlite3_stmt** statement) {
        if (db_ == nullptr)
            return SQLITE_MISUSE;
        return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr);
    }

    static int BindKey(sqlite3_stmt* statement, std::string_view key) {
        return sqlite3_bind_blob64(statement, 1, BlobPointer(key), key.size(), SQLITE_STATIC);
    }

    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* dump_ = nullptr;
};

namespace {

enum class FileState {
    Ready,        // open for reading and writing
    ReadOnly,     // can be read, not written
    Damaged,      // should be set aside (corrupt, not a database, unreadable)
    Unavailable,  // cannot be used now, but nothing says it is damaged: leave it alone
    Foreign,      // a sound database that is not this game's store: never touch it
};

struct OpenedFile {
    FileState state = FileState::Unavailable;
    std::unique_ptr<PrefsDatabase> database;  // set for Ready and ReadOnly
    std::string reason;                       // for Damaged and Unavailable, for the log
};

OpenedFile Refuse(FileState state, std::string reason, PrefsDatabase& database) {
    database.CloseWithoutCheckpoint();
    return {state, nullptr, std::move(reason)};
}

// True when the file exists but the operating system will not let us read it.
bool IsUnreadable(const fs::path& file) {
    std::FILE* handle = std::fopen(file.string().c_str(), "rb");
    if (handle != nullptr) {
        std::fclose(handle);
        return false;
    }
    return errno == EACCES || errno == EPERM;
}

std::unique_ptr<PrefsDatabase> OpenMemoryDatabase() {
    auto database = std::make_unique<PrefsDatabase>();
    int code = database->Open(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE |
                                              SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_MEMORY);
    if (code == SQLITE_OK)
        code = database->EnsureSchema();
    if (code == SQLITE_OK)
        code = database->Prepare();
    if (code != SQLITE_OK) {
        Log::Error("prefs: cannot start even an in-memory store (" + database->Message() +
                   "); settings read as defaults and are not kept");
    }
    return database;
}

// Opens a file in a folder we cannot write to. SQLite must create the "-shm" file beside a
// WAL-mode database before it can read it normally; "immutable" reads the main file alone,
// which after a clean exit holds everything.
std::unique_ptr<PrefsDatabase> OpenImmutable(const fs::path& file) {
    auto database = std::make_unique<PrefsDatabase>();
    const std::string uri = "file:" + UriEscape(Utf8(file)) + "?immutable=1";
    std::string problem;
    if (database->Open(uri, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX |
                                SQLITE_OPEN_NOFOLLOW) != SQLITE_OK ||
        database->QuickCheck(&problem) != SQLITE_OK || !problem.empty()) {
        database->CloseWithoutCheckpoint();
        return nullptr;
    }
    return database;
}

// What this game's store declares, as ReadSchema lists it: made once in memory.
const std::vector<std::string>& OurSchema() {
    static const std::vector<std::string> rows = [] {
        std::vector<std::string> out;
        PrefsDatabase reference;
        int32_t id = 0;
        if (reference.Open(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY) == SQLITE_OK &&
            reference.Exec(kCreateSchemaSql) == SQLITE_OK)
            reference.ReadSchema(&id, &out);
        return out;
    }();
    return rows;
}

enum class Ownership { Fresh, Ours, Foreign };

// Whose database this is, read without writing: an empty one is ours to set up; one with
// our application id and exactly our table (nothing added: no trigger, view, index or
// other table) is our store; anything else belongs to some other program. `code` is
// SQLite's answer when the file could not even be read.
Ownership CheckOwnership(PrefsDatabase& database, std::string* why, int* code) {
    int32_t id = 0;
    std::vector<std::string> rows;
    *code = database.ReadSchema(&id, &rows);
    if (*code != SQLITE_OK)
        return Ownership::Foreign;
    if (rows.empty() && (id == 0 || id == kApplicationId))
        return Ownership::Fresh;
    if (id == kApplicationId && rows == OurSchema())
        return Ownership::Ours;
    char idText[16];
    std::snprintf(idText, sizeof idText, "0x%08x", static_cast<uint32_t>(id));
    *why = std::string("application id ") + idText + ", ";
    if (rows.empty()) {
        *why += "no tables";
    } else {
        // "table prefs", "trigger wipe", ...: what it declares, without its SQL.
        std::string names;
        for (std::size_t i = 0; i < rows.size() && i < 6; ++i) {
            const std::size_t first = rows[i].find(' ');
            const std::size_t second = rows[i].find(' ', first + 1);
            names += (i == 0 ? "" : ", ") + Printable(rows[i].substr(0, second));
        }
        if (rows.size() > 6)
            names += ", ...";
        *why += "declares " + names;
    }
    return Ownership::Foreign;
}

OpenedFile OpenFile(const fs::path& file);
std::unique_ptr<PrefsDatabase> CopyToMemory(PrefsDatabase& from, std::string* problem);

// A store file we may read but not write, in a folder where SQLite cannot make the files
// it needs to read a write-ahead log: the file and its log are copied into a folder of our
// own and read there, so changes still in the log are not missed. Falls back to reading
// the main file alone (`problem` then says what may be missing).
bool HasWriteAheadLog(const fs::path& file) {
    std::error_code ec;
    fs::path wal = file;
    wal += "-wal";
    return fs::is_regular_file(fs::symlink_status(wal, ec)) && fs::file_size(wal, ec) > 0;
}

OpenedFile OpenReadOnlyCopy(const fs::path& file, std::string* problem) {
    std::error_code ec;
    fs::path wal = file;
    wal += "-wal";
    const bool hasWal = HasWriteAheadLog(file);
    const fs::path base = fs::temp_directory_path(ec);
    fs::path copyFolder;
    for (int attempt = 0; !ec && attempt < 100 && copyFolder.empty(); ++attempt) {
        const fs::path candidate = base / ("spoton-store-copy-" + std::to_string(::getpid()) + "-" +
                                           std::to_string(attempt));
        if (fs::create_directory(candidate, ec) && !ec)
            copyFolder = candidate;
        ec.clear();
    }
    if (!copyFolder.empty()) {
        const fs::path copy = copyFolder / file.filename();
        fs::path copyWal = copy;
        copyWal += "-wal";
        bool copied = fs::copy_file(file, copy, ec) && !ec;
        if (copied && hasWal)
            copied = fs::copy_file(wal, copyWal, ec) && !ec;
        // The copies carry the originals' read-only permissions; SQLite must write them.
        for (const fs::path& made : {copy, copyWal}) {
            if (copied && fs::exists(made, ec))
                fs::permissions(made, fs::perms::owner_read | fs::perms::owner_write, ec);
        }
        OpenedFile opened;
        if (copied)
            opened = OpenFile(copy);
        if (opened.state == FileState::Ready) {
            // Everything read into memory, so the copy can go at once.
            std::string copyProblem;
            auto memory = CopyToMemory(*opened.database, &copyProblem);
            opened.database.reset();
            fs::remove_all(copyFolder, ec);
            if (!copyProblem.empty())
                *problem = copyProblem;
            return {FileState::ReadOnly, std::move(memory), {}};
        }
        opened.database.reset();
        fs::remove_all(copyFolder, ec);
        if (opened.state == FileState::Foreign || opened.state == FileState::Damaged)
            return opened;
    }
    if (auto readable = OpenImmutable(file)) {
        if (hasWal)
            *problem =
                "its write-ahead log could not be read, so the latest saved changes may"
                " be missing";
        return {FileState::ReadOnly, std::move(readable), {}};
    }
    return {FileState::Unavailable, nullptr, "cannot be read"};
}

OpenedFile OpenFile(const fs::path& file) {
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(file, ec);
    // A link at the store's name would have us create or fill some other file.
    if (fs::is_symlink(status))
        return {FileState::Unavailable, nullptr,
                "is a symbolic link, which the store does not follow"};
    const bool existing = fs::is_regular_file(status);
    const std::string name = Utf8(file);
    if (name.size() > kMaxStorePathBytes) {
        return {FileState::Unavailable, nullptr,
                "has a path of " + std::to_string(name.size()) +
                    " bytes, longer than the store can open (at most " +
                    std::to_string(kMaxStorePathBytes) +
                    "): use a data folder with a shorter path"};
    }
    auto database = std::make_unique<PrefsDatabase>();
    int code = database->Open(name, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE |
                                        SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW);
    if (code == SQLITE_CANTOPEN_SYMLINK || database->ExtendedCode() == SQLITE_CANTOPEN_SYMLINK)
        return Refuse(FileState::Unavailable, "is a symbolic link, which the store does not follow",
                      *database);
    if (code != SQLITE_OK) {
        const bool unreadable = existing && IsUnreadable(file);
        return Refuse(
            unreadable ? FileState::Damaged : FileState::Unavailable,
            (unreadable ? "cannot be read (" : "cannot be opened (") + database->Message() + ")",
            *database);
    }

    // Hold the file's lock for the whole session: nobody else should write the player's
    // progress while the game runs, and without the lock round trips and the shared-memory
    // index ("-shm") every write costs about half as much. Must come before the first read.
    // Not for a file we may only read: SQLite cannot read a WAL-mode file that way.
    if (!database->IsReadOnly())
        database->Exec("PRAGMA locking_mode = EXCLUSIVE");

    std::string problem;
    code = database->QuickCheck(&problem);
    if (code == SQLITE_OK && !problem.empty()) {
        return Refuse(FileState::Damaged, "fails its integrity check: " + problem, *database);
    }
    if (IsDamage(code))
        return Refuse(FileState::Damaged, database->Message(), *database);
    if ((code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED) {
        return Refuse(FileState::Unavailable,
                      "is in use by another program (" + database->Message() + ")", *database);
    }
    if (code != SQLITE_OK) {
        // Typically a read-only folder holding a WAL-mode file.
        std::string reason = "cannot be read (" + database->Message() + ")";
        database->CloseWithoutCheckpoint();
        const int primary = code & 0xff;
        if (existing && (primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN)) {
            std::string problem;
            OpenedFile copy = OpenReadOnlyCopy(file, &problem);
            if (copy.state == FileState::ReadOnly)
                copy.reason = problem;
            if (copy.state != FileState::Unavailable)
                return copy;
        }
        return {FileState::Unavailable, nullptr, std::move(reason)};
    }

    // Nothing may be written before we know the file is ours: another program's database
    // (even one with a "prefs" table, even one carrying our mark but with a trigger or a
    // view added) is left exactly as it was found.
    std::string whose;
    const Ownership owner = CheckOwnership(*database, &whose, &code);
    if (code != SQLITE_OK) {
        return Refuse(IsDamage(code) ? FileState::Damaged : FileState::Unavailable,
                      "cannot be read (" + database->Message() + ")", *database);
    }
    if (owner == Ownership::Foreign)
        return Refuse(FileState::Foreign, whose, *database);
    const bool present = owner == Ownership::Ours;
    if (present)
        code = database->Prepare();
    if (code != SQLITE_OK) {
        return Refuse(IsDamage(code) ? FileState::Damaged : FileState::Unavailable,
                      "cannot be read (" + database->Message() + ")", *database);
    }
    if (database->IsReadOnly()) {
        // SQLite reads a write-ahead log only through its "-shm" index, and without one (in
        // a folder where it cannot be made) it silently reads the main file alone: with a
        // log present, read a copy of both instead.
        if (HasWriteAheadLog(file)) {
            database->CloseWithoutCheckpoint();
            std::string problem;
            OpenedFile copy = OpenReadOnlyCopy(file, &problem);
            if (copy.state == FileState::ReadOnly)
                copy.reason = problem;
            return copy;
        }
        return {FileState::ReadOnly, std::move(database), {}};
    }

    // Small pages for a new file: a store holds short rows, and each write copies one whole
    // page into the write-ahead log (no effect on a file that already has content).
    if (!present)
        database->Exec("PRAGMA page_size = 1024");
    code = database->Exec("PRAGMA journal_mode = WAL");
    if (code == SQLITE_OK)
        code = database->Exec("PRAGMA synchronous = NORMAL");
    if (code == SQLITE_OK)
        code = database->EnsureSchema();
    if (code == SQLITE_OK)
        code = database->Prepare();
    if (IsDamage(code))
        return Refuse(FileState::Damaged, database->Message(), *database);
    // The file passed its check, so it can be read; something stops us writing to it (for
    // instance a folder where the WAL file cannot be created).
    if (code != SQLITE_OK)
        return {FileState::ReadOnly, std::move(database), {}};
    return {FileState::Ready, std::move(database), {}};
}

// A fresh in-memory database holding every row `from` can still give. `problem` says what
// could not be copied, if anything.
std::unique_ptr<PrefsDatabase> CopyToMemory(PrefsDatabase& from, std::string* problem) {
    std::vector<PrefsEntry> entries;
    if (from.DumpInto(&entries) != SQLITE_OK) {
        *problem = "not all saved values could be read: " + from.Message();
    }
    auto memory = OpenMemoryDatabase();
    memory->Exec("BEGIN");
    for (const PrefsEntry& entry : entries) {
        if (entry.kind == PrefsKind::Int) {
            memory->Upsert(entry.key, entry.intValue);
        } else {
            memory->Upsert(entry.key, std::string_view(entry.stringValue));
        }
    }
    memory->Exec("COMMIT");
    return memory;
}

}  // namespace

Prefs::Prefs(std::unique_ptr<PrefsDatabase> database, fs::path path, bool persistent,
             fs::path damagedCopyPath)
    : database_(std::move(database)),
      path_(std::move(path)),
      damagedCopyPath_(std::move(damagedCopyPath)),
      persistent_(persistent),
      owner_(std::this_thread::get_id()) {}

Prefs::~Prefs() {
    if (file_ && !TryBackToFile()) {
        Log::Error("prefs: " + std::to_string(unsaved_.size()) +
                   " changes of this session could not be saved to " + Quoted(path_));
    }
    if (persistent_) {
        database_->Checkpoint();
        SyncFolder(path_.parent_path());
    }
}

std::unique_ptr<Prefs> Prefs::OpenInMemory() {
    return std::unique_ptr<Prefs>(new Prefs(OpenMemoryDatabase(), {}, false, {}));
}

std::unique_ptr<Prefs> Prefs::InMemoryFallback(fs::path path, fs::path damagedCopyPath) {
    return std::unique_ptr<Prefs>(
        new Prefs(OpenMemoryDatabase(), std::move(path), false, std::move(damagedCopyPath)));
}

std::unique_ptr<Prefs> Prefs::Open(const fs::path& directory, std::string_view fileName) {
    SPOTON_ASSERT(IsBareFileName(fileName),
                  "Prefs::Open wants a bare file name such as \"progress.db\"");
    const fs::path file = directory / fs::path(fileName);
    constexpr const char* kInMemory = "; settings are kept in memory for this session only";

    if (!directory.empty()) {
        std::error_code ec;
        fs::create_directories(directory, ec);
        if (ec) {
            Warn("cannot create the save folder " + Quoted(directory) + " (" + ec.message() + ")" +
                 kInMemory);
            return InMemoryFallback(file, {});
        }
    }

    // The folder's own links are resolved here, so that the only link the store refuses to
    // follow is one at the file's own name (SQLite would refuse one anywhere in the path).
    fs::path openAt = file;
    if (!directory.empty()) {
        std::error_code ec;
        const fs::path real = fs::canonical(directory, ec);
        if (!ec)
            openAt = real / fs::path(fileName);
    }

    OpenedFile opened = OpenFile(openAt);
    // A file that could not be opened for writing may have met a passing error (an I/O
    // error while it was being set up): one more try before the session goes to memory.
    if (opened.state == FileState::Unavailable || opened.state == FileState::ReadOnly) {
        opened.database.reset();
        opened = OpenFile(openAt);
    }
    switch (opened.state) {
        case FileState::Ready:
            return std::unique_ptr<Prefs>(new Prefs(std::move(opened.database), file, true, {}));
        case FileState::ReadOnly: {
            std::string problem = opened.reason;
            auto memory = CopyToMemory(*opened.database, &problem);
            opened.database.reset();
            Warn("store file " + Quoted(file) +
                 " is read-only; its saved values are used, but changes made this session are"
                 " kept in memory only" +
                 (problem.empty() ? "" : " (" + problem + ")"));
            return std::unique_ptr<Prefs>(new Prefs(std::move(memory), file, false, {}));
        }
        case FileState::Unavailable:
            Warn("cannot use store file " + Quoted(file) + ": it " + opened.reason + kInMemory);
            return InMemoryFallback(file, {});
        case FileState::Foreign:
            Warn("store file " + Quoted(file) + " is a database of another program (" +
                 opened.reason + "); it is left untouched" + kInMemory);
            return InMemoryFallback(file, {});
        case FileState::Damaged:
            break;
    }

    const std::string damage = "store file " + Quoted(file) + " is damaged (" + opened.reason + ")";
    const SetAsideResult aside = SetDamagedFileAside(openAt, DamagedFileStamp());
    if (aside.movedTo.empty()) {
        Warn(damage + " and could not be moved aside (" + aside.error + "); it was left as it is" +
             kInMemory);
        return InMemoryFallback(file, {});
    }
    if (!aside.Ok()) {
        Warn(damage + "; moved it to " + Quoted(aside.movedTo) + ", but " + aside.error +
             kInMemory);
        return InMemoryFallback(file, aside.movedTo);
    }
    OpenedFile fresh = OpenFile(openAt);
    if (fresh.state != FileState::Ready) {
        Warn(damage + "; moved it to " + Quoted(aside.movedTo) +
             ", but a fresh store could not be started there (it " + fresh.reason + ")" +
             kInMemory);
        return InMemoryFallback(file, aside.movedTo);
    }
    Warn(damage + "; moved it to " + Quoted(aside.movedTo) + " and started a fresh, empty store");
    return std::unique_ptr<Prefs>(new Prefs(std::move(fresh.database), file, true, aside.movedTo));
}

int32_t Prefs::GetInt(std::string_view key) const {
    CheckThread();
    int32_t result = 0;
    const int code = database_->Find(key, [&](sqlite3_stmt* row) {
        if (sqlite3_column_type(row, 0) == SQLITE_INTEGER) {
            result = ClampToInt32(sqlite3_column_int64(row, 0));
        }
    });
    if (code != SQLITE_ROW && code != SQLITE_DONE)
        LogReadFailureOnce(code);
    return result;
}

std::string Prefs::GetString(std::string_view key) const {
    CheckThread();
    std::string result;
    const int code = database_->Find(key, [&](sqlite3_stmt* row) {
        if (sqlite3_column_type(row, 0) != SQLITE_INTEGER)
            result = ColumnBytes(row, 0);
    });
    if (code != SQLITE_ROW && code != SQLITE_DONE)
        LogReadFailureOnce(code);
    return result;
}

bool Prefs::HasKey(std::string_view key) const {
    CheckThread();
    const int code = database_->Find(key, [](sqlite3_stmt*) {});
    if (code != SQLITE_ROW && code != SQLITE_DONE)
        LogReadFailureOnce(code);
    return code == SQLITE_ROW;
}

std::optional<PrefsEntry> Prefs::Find(std::string_view key) const {
    CheckThread();
    std::optional<PrefsEntry> found;
    const int code = database_->Find(key, [&](sqlite3_stmt* row) {
        PrefsEntry entry;
        entry.key = std::string(key);
        if (sqlite3_column_type(row, 0) == SQLITE_INTEGER) {
            entry.intValue = ClampToInt32(sqlite3_column_int64(row, 0));
        } else {
            entry.kind = PrefsKind::String;
            entry.stringValue = ColumnBytes(row, 0);
        }
        found = std::move(entry);
    });
    if (code != SQLITE_ROW && code != SQLITE_DONE)
        LogReadFailureOnce(code);
    return found;
}

void Prefs::SetInt(std::string_view key, int32_t value) {
    Write(key, value);
}

void Prefs::SetString(std::string_view key, std::string_view value) {
    Write(key, value);
}

void Prefs::Write(std::string_view key, std::variant<int32_t, std::string_view> value) {
    CheckThread();
    int code = database_->Upsert(key, value);
    if ((code & 0xff) == SQLITE_TOOBIG) {
        Warn("key '" + Printable(key) + "' or its value is too large to store (" +
             std::to_string(key.size()) + " + " +
             std::to_string(std::holds_alternative<std::string_view>(value)
                                ? std::get<std::string_view>(value).size()
                                : sizeof(int32_t)) +
             " bytes); the key keeps its old value");
        return;
    }
    if (code == SQLITE_OK && file_) {
        // Kept in memory while the file refuses writes; every write tries the file again.
        unsaved_.insert(std::string(key));
        TryBackToFile();
        return;
    }
    if (code == SQLITE_OK) {
        if (persistent_)
            PersistToDevice();
        return;
    }
    if (persistent_) {
        // Once more at once: a write that failed on a passing error usually goes through.
        if (database_->Upsert(key, value) == SQLITE_OK) {
            PersistToDevice();
            return;
        }
        const std::string reason = database_->Message();
        std::string problem;
        auto memory = CopyToMemory(*database_, &problem);
        if (!problem.empty()) {
            // Without every saved value in memory the session would read defaults and could
            // later write them over the real ones: stay on the file, this write is lost.
            writeLost_ = true;
            Log::Error("prefs: cannot write key '" + Printable(key) + "' to store file " +
                       Quoted(path_) + " (" + reason + "), nor keep it in memory (" + problem +
                       ")");
            return;
        }
        file_ = std::move(database_);
        database_ = std::move(memory);
        persistent_ = false;
        Warn("cannot write to store file " + Quoted(path_) + " (" + reason +
             "); changes are kept in memory and saved to the file as soon as it takes writes"
             " again");
        code = database_->Upsert(key, value);
        if (code == SQLITE_OK) {
            unsaved_.insert(std::string(key));
            return;
        }
    }
    if (!memoryWriteFailureLogged_) {
        memoryWriteFailureLogged_ = true;
        Log::Error("prefs: cannot keep key '" + Printable(key) + "' even in memory (" +
                   database_->Message() + "); further failures are not logged");
    }
}

bool Prefs::TryBackToFile() {
    if (!file_)
        return false;
    // Every change kept in memory, in one transaction: all of them reach the file or none.
    int code = file_->Exec("BEGIN IMMEDIATE");
    for (auto it = unsaved_.begin(); code == SQLITE_OK && it != unsaved_.end(); ++it) {
        const std::string& key = *it;
        int copied = SQLITE_OK;
        const int found = database_->Find(key, [&](sqlite3_stmt* row) {
            if (sqlite3_column_type(row, 0) == SQLITE_INTEGER) {
                copied = file_->Upsert(key, ClampToInt32(sqlite3_column_int64(row, 0)));
            } else {
                const std::string bytes = ColumnBytes(row, 0);
                copied = file_->Upsert(key, std::string_view(bytes));
            }
        });
        code = found == SQLITE_ROW ? copied : found == SQLITE_DONE ? SQLITE_OK : found;
    }
    if (code == SQLITE_OK)
        code = file_->Exec("COMMIT");
    if (code != SQLITE_OK) {
        if (file_->InTransaction())
            file_->Exec("ROLLBACK");
        return false;
    }
    const std::size_t saved = unsaved_.size();
    unsaved_.clear();
    database_ = std::move(file_);
    persistent_ = true;
    PersistToDevice();
    Warn("store file " + Quoted(path_) + " takes writes again; the " + std::to_string(saved) +
         " changes kept in memory meanwhile are saved in it");
    return true;
}

void Prefs::Flush() {
    CheckThread();
    if (file_)
        TryBackToFile();
    if (!persistent_)
        return;
    const int code = database_->Checkpoint();
    if (code != SQLITE_OK && !flushFailureLogged_) {
        flushFailureLogged_ = true;
        Warn("cannot flush store file " + Quoted(path_) + " (" + database_->Message() +
             "); written values are kept but may not survive a power cut");
    }
    SyncFolder(path_.parent_path());
    PersistToDevice();
}

std::vector<PrefsEntry> Prefs::Dump() const {
    CheckThread();
    std::vector<PrefsEntry> entries;
    const int code = database_->DumpInto(&entries);
    if (code != SQLITE_OK)
        LogReadFailureOnce(code);
    return entries;
}

void Prefs::CheckThread() const {
    SPOTON_ASSERT(std::this_thread::get_id() == owner_,
                  "engine::Prefs is main-thread only: use it on the thread that opened it");
}

void Prefs::LogReadFailureOnce(int code) const {
    if (readFailureLogged_)
        return;
    readFailureLogged_ = true;
    Warn("cannot read from store " + (path_.empty() ? std::string("in memory") : Quoted(path_)) +
         " (" + database_->Message() + ", code " + std::to_string(code) +
         "); reads give defaults, further failures are not logged");
}

}  // namespace engine
