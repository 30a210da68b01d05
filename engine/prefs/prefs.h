#pragma once
// The preferences store: the game's saved progress and settings (coins, unlocked levels,
// chosen car and colours, sound on/off, ...) as key -> value pairs that outlive the process.
//
// Keys and values
//   A key is any string of bytes: empty, with NUL bytes, not UTF-8, any length. All keys share
//   one namespace: a value is either a 32-bit signed integer or a string of bytes, and writing
//   one kind to a key that held the other replaces it. Strings come back byte for byte as
//   written (NUL bytes and invalid UTF-8 included). Reading a key that is absent, or that
//   holds the other kind, gives the default: 0 or "".
//
// When data hits disk
//   The store is one SQLite database file (default "progress.db" in the folder passed to
//   Open) in WAL journal mode with synchronous=NORMAL.
//   - Every SetInt / SetString is its own committed transaction before the call returns. The
//     value is visible to the next read at once, and it survives the game being killed right
//     after the call (crash, SIGKILL, the OS ending a backgrounded app): nothing is buffered.
//   - A power cut or OS crash may still lose the latest writes until Flush() has run. Flush()
//     moves everything into the main database file and syncs it. Call it when the game
//     pauses, goes to the background or quits; destroying the store does the same.
//   - In the browser build the store's folder is kept in memory and mirrored to the page's
//     persistent storage (IndexedDB): every write and every Flush() starts a copy there,
//     which completes a few milliseconds later (browsers offer no synchronous storage).
//   Costs (desktop, see bench/store_bench.cpp): a write that changes a value about 10 us
//   (rewriting an unchanged value about 2 us: nothing then reaches the file), a read about
//   1 us, a Flush one or two disk syncs (about a millisecond).
//
// One owner per file
//   An open store holds its file's lock until it is destroyed. Another process (a second
//   copy of the game, a sqlite3 shell) cannot use the file meanwhile, and neither can a
//   second Prefs on the same file in this process: it waits 250 ms, then falls back to
//   memory with a log line. Inspect a running game's store with the console's `store dump`.
//
// Thread rule
//   Main thread only: the thread that opened the store is the only one that may use it
//   (checked with SPOTON_ASSERT on every call). The store starts no threads.
//
// Failure behaviour
//   The store never throws, never returns null and never takes the game down. Problems are
//   reported with one engine::Log line each and the game plays on:
//   - Missing folder: created.
//   - Damaged file (junk bytes, truncated, not a database, fails SQLite's quick_check, cannot
//     be read; a sound file in another text encoding is not damaged): kept beside itself as
//     "progress.db.damaged-YYYYMMDD-HHMMSS[-N]" together with its -wal/-shm/-journal companions
//     (nothing is overwritten or deleted), and a fresh empty store is started in its place.
//     DamagedCopyPath() says where the old file went.
//   - Read-only file or folder: the saved values are read (if at all possible, the write-
//     ahead log included: file and log are copied to a temporary folder and read there) and
//     changes are kept in memory for the rest of the session. Logged once, not once per
//     write; the log line says when the write-ahead log could not be read.
//   - File in use by another process: an in-memory store for this session (see above).
//   - A write refused later on (disk full, I/O error): tried once more at once; if it still
//     fails, the session's values live in memory and every later write and Flush tries the
//     file again, writing everything kept meanwhile in one transaction as soon as it takes
//     writes. Logged when it starts and when it ends.
//   - Another program's database at the store's path (not our application id, or not
//     exactly our table: an added trigger, view, index or table counts): left untouched,
//     an in-memory store for this session. Checked before anything is written.
//   - A symbolic link at the store's path: not followed; an in-memory store. A data folder
//     whose path is too long for SQLite (over 504 bytes with the file name): the same.
//     CannotSave() tells whether the player should hear that progress is not being saved.
//   - No file can be used at all (impossible folder): an in-memory store for this session.
//   IsPersistent() tells whether changes are still going to disk.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <variant>
#include <vector>

namespace engine {

// The kind of value a key holds.
enum class PrefsKind { Int, String };

// One stored key and its value, as listed by Prefs::Dump (the console's `store dump`).
struct PrefsEntry {
    std::string key;                  // raw key bytes
    PrefsKind kind = PrefsKind::Int;  // which of the two value fields is meaningful
    int32_t intValue = 0;             // the value when kind == Int; 0 otherwise
    std::string stringValue;          // the value (raw bytes) when kind == String; "" otherwise

    bool operator==(const PrefsEntry&) const = default;
};

class PrefsDatabase;  // the SQLite connection, private to prefs.cpp

class Prefs {
  public:
    // Opens (or creates) `directory`/`fileName`, creating `directory` if missing.
    // `fileName` must be a bare file name such as "progress.db" (asserted).
    static std::unique_ptr<Prefs> Open(const std::filesystem::path& directory,
                                       std::string_view fileName = "progress.db");

    // A store that lives only in memory and is gone when destroyed. For tests and tools.
    static std::unique_ptr<Prefs> OpenInMemory();

    ~Prefs();  // flushes (see Flush) and closes
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    // The integer stored at `key`; 0 when the key is absent or holds a string.
    int32_t GetInt(std::string_view key) const;
    // Stores `value` at `key`, replacing whatever the key held. On disk before returning.
    void SetInt(std::string_view key, int32_t value);

    // The string stored at `key`; "" when the key is absent or holds an integer.
    std::string GetString(std::string_view key) const;
    // Stores `value` (any bytes) at `key`, replacing whatever the key held. On disk before
    // returning.
    void SetString(std::string_view key, std::string_view value);

    // True when `key` holds a value of either kind.
    bool HasKey(std::string_view key) const;

    // The key with its value exactly as GetInt / GetString find it; nothing when absent.
    std::optional<PrefsEntry> Find(std::string_view key) const;

    // Makes every write so far safe from power loss: copies the write-ahead log into the
    // main file and syncs file and folder. Milliseconds; not for every frame. No-op when
    // the store is not persistent.
    void Flush();

    // Every key with its value, sorted by key bytes (unsigned, shorter first on a tie). Only
    // what the reads above can find: a row a hand edit left with a key that is not bytes
    // (SQL text or a number, which no lookup matches) is not listed.
    std::vector<PrefsEntry> Dump() const;

    // The store file this store was opened on (or meant to be opened on, when it fell back to
    // memory); empty for OpenInMemory.
    const std::filesystem::path& Path() const { return path_; }

    // True while changes still go to Path(); false for in-memory stores and while the
    // session runs in memory (read-only or unusable file, or writes refused for now).
    bool IsPersistent() const { return persistent_; }

    // True when changes made now may not be saved: the store was meant to live in a file
    // but runs in memory (the file is read-only, in use, another program's, unreachable, or
    // refuses writes for now), or a write was lost. The game tells the player. False for
    // OpenInMemory stores, which are meant to forget.
    bool CannotSave() const { return (!persistent_ && !path_.empty()) || writeLost_; }

    // Where a damaged store file found by Open was moved; empty when there was none.
    const std::filesystem::path& DamagedCopyPath() const { return damagedCopyPath_; }

  private:
    Prefs(std::unique_ptr<PrefsDatabase> database, std::filesystem::path path, bool persistent,
          std::filesystem::path damagedCopyPath);

    static std::unique_ptr<Prefs> InMemoryFallback(std::filesystem::path path,
                                                   std::filesystem::path damagedCopyPath);
    void Write(std::string_view key, std::variant<int32_t, std::string_view> value);
    // While the file refuses writes: writes every change kept in memory to it in one
    // transaction and goes back to it. True when it did.
    bool TryBackToFile();
    void CheckThread() const;
    void LogReadFailureOnce(int code) const;

    std::unique_ptr<PrefsDatabase> database_;  // where reads and writes go
    // The store file while it refuses writes (database_ is then a memory copy); else null.
    std::unique_ptr<PrefsDatabase> file_;
    std::set<std::string> unsaved_;           // keys written to memory only since then
    std::filesystem::path path_;              // store file; empty for OpenInMemory
    std::filesystem::path damagedCopyPath_;   // see DamagedCopyPath; empty if none
    bool persistent_ = false;                 // see IsPersistent
    bool memoryWriteFailureLogged_ = false;   // a write failed even in memory (logged once)
    bool flushFailureLogged_ = false;         // a Flush failed (logged once)
    bool writeLost_ = false;                  // a write reached neither file nor memory
    mutable bool readFailureLogged_ = false;  // a read failed (logged once)
    std::thread::id owner_;                   // the thread that opened the store
};

}  // namespace engine
