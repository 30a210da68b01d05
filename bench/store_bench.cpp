// What one preferences store call costs on a file store, next to the bare SQLite statement it
// wraps (same table, same set-up: WAL, synchronous=NORMAL, exclusive lock, 1 KiB pages;
// statement prepared once). The store's rows carry a "vs_raw" counter: its time per call
// divided by the raw one's.
//
// Every write stores a value different from the one before: SQLite leaves a page alone when
// its bytes do not change, so rewriting the same value costs far less and would flatter the
// figures. BM_PrefsSetIntUnchanged shows that cheaper case on its own.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "engine/prefs/prefs.h"

namespace {

namespace fs = std::filesystem;

// A scratch folder for one benchmark run, removed afterwards.
class ScratchFolder {
  public:
    ScratchFolder() {
        static int counter = 0;
        path_ = fs::temp_directory_path() / ("spoton-store-bench-" + std::to_string(::getpid()) +
                                             "-" + std::to_string(++counter));
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& Path() const { return path_; }

  private:
    fs::path path_;
};

// The statements the store runs, on a connection set up as the store sets up its own.
class RawStore {
  public:
    explicit RawStore(const fs::path& file) {
        sqlite3_open_v2(file.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        sqlite3_exec(db_,
                     "PRAGMA locking_mode = EXCLUSIVE; PRAGMA page_size = 1024;"
                     "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;"
                     "CREATE TABLE IF NOT EXISTS prefs (key BLOB NOT NULL PRIMARY KEY,"
                     " value NOT NULL) WITHOUT ROWID",
                     nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(db_,
                           "INSERT INTO prefs (key, value) VALUES (?1, ?2)"
                           " ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                           -1, &upsert_, nullptr);
        sqlite3_prepare_v2(db_, "SELECT value FROM prefs WHERE key = ?1", -1, &select_, nullptr);
    }
    ~RawStore() {
        sqlite3_finalize(upsert_);
        sqlite3_finalize(select_);
        sqlite3_close(db_);
    }

    void Upsert(const std::string& key, int32_t value) {
        sqlite3_bind_blob(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int64(upsert_, 2, value);
        sqlite3_step(upsert_);
        sqlite3_reset(upsert_);
    }
    void Upsert(const std::string& key, const std::string& value) {
        sqlite3_bind_blob(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_blob(upsert_, 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
        sqlite3_step(upsert_);
        sqlite3_reset(upsert_);
    }
    int64_t Select(const std::string& key) {
        sqlite3_bind_blob(select_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        int64_t value = 0;
        if (sqlite3_step(select_) == SQLITE_ROW)
            value = sqlite3_column_int64(select_, 0);
        sqlite3_reset(select_);
        return value;
    }

  private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
};

const std::string kKey = "coins";
// Typical stored strings; writes alternate between them so that every one changes the value.
const std::string kTexts[2] = {"garage/car/paint=metallic red", "garage/car/paint=matte blue"};

// Time per call of the latest raw run, in nanoseconds, for the ratio counters.
double rawUpsertIntNs = 0;
double rawSelectIntNs = 0;
double rawUpsertStringNs = 0;

// Runs `body` once per iteration and returns the wall time per call in nanoseconds.
template <typename Body>
double TimePerCall(benchmark::State& state, Body&& body) {
    const auto start = std::chrono::steady_clock::now();
    int32_t i = 0;
    for (auto _ : state)
        body(i++);
    const std::chrono::duration<double, std::nano> elapsed =
        std::chrono::steady_clock::now() - start;
    return state.iterations() > 0 ? elapsed.count() / static_cast<double>(state.iterations()) : 0;
}

void ReportRatio(benchmark::State& state, double ns, double rawNs) {
    if (rawNs > 0)
        state.counters["vs_raw"] = ns / rawNs;
}

void BM_RawSqliteUpsertInt(benchmark::State& state) {
    ScratchFolder folder;
    RawStore raw(folder.Path() / "raw.db");
    rawUpsertIntNs = TimePerCall(state, [&](int32_t i) { raw.Upsert(kKey, i); });
}

void BM_RawSqliteSelectInt(benchmark::State& state) {
    ScratchFolder folder;
    RawStore raw(folder.Path() / "raw.db");
    raw.Upsert(kKey, 1250);
    rawSelectIntNs =
        TimePerCall(state, [&](int32_t) { benchmark::DoNotOptimize(raw.Select(kKey)); });
}

void BM_RawSqliteUpsertString(benchmark::State& state) {
    ScratchFolder folder;
    RawStore raw(folder.Path() / "raw.db");
    rawUpsertStringNs = TimePerCall(state, [&](int32_t i) { raw.Upsert(kKey, kTexts[i & 1]); });
}

void BM_PrefsSetInt(benchmark::State& state) {
    ScratchFolder folder;
    auto store = engine::Prefs::Open(folder.Path());
    ReportRatio(state, TimePerCall(state, [&](int32_t i) { store->SetInt(kKey, i); }),
                rawUpsertIntNs);
}

void BM_PrefsGetInt(benchmark::State& state) {
    ScratchFolder folder;
    auto store = engine::Prefs::Open(folder.Path());
    store->SetInt(kKey, 1250);
    ReportRatio(state,
                TimePerCall(state, [&](int32_t) { benchmark::DoNotOptimize(store->GetInt(kKey)); }),
                rawSelectIntNs);
}

void BM_PrefsSetString(benchmark::State& state) {
    ScratchFolder folder;
    auto store = engine::Prefs::Open(folder.Path());
    ReportRatio(state,
                TimePerCall(state, [&](int32_t i) { store->SetString(kKey, kTexts[i & 1]); }),
                rawUpsertStringNs);
}

// Writing the value the key already holds, as a game that saves the same setting every frame.
void BM_PrefsSetIntUnchanged(benchmark::State& state) {
    ScratchFolder folder;
    auto store = engine::Prefs::Open(folder.Path());
    TimePerCall(state, [&](int32_t) { store->SetInt(kKey, 1250); });
}

// What the game pays when it pauses: one write, then Flush (disk syncs).
void BM_PrefsSetIntThenFlush(benchmark::State& state) {
    ScratchFolder folder;
    auto store = engine::Prefs::Open(folder.Path());
    TimePerCall(state, [&](int32_t i) {
        store->SetInt(kKey, i);
        store->Flush();
    });
}

// Raw runs first: the store's runs read their figures for the ratio.
BENCHMARK(BM_RawSqliteUpsertInt);
BENCHMARK(BM_RawSqliteSelectInt);
BENCHMARK(BM_RawSqliteUpsertString);
BENCHMARK(BM_PrefsSetInt);
BENCHMARK(BM_PrefsGetInt);
BENCHMARK(BM_PrefsSetString);
BENCHMARK(BM_PrefsSetIntUnchanged);
BENCHMARK(BM_PrefsSetIntThenFlush)->Unit(benchmark::kMicrosecond);

}  // namespace
