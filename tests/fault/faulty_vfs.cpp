/*
 * Puts a layer between SQLite and the platform's VFS that passes calls on, but first counts opens,
 * writes, truncations and syncs of a database, log or main journal and may answer them with an
 * error instead. Install has to run before a database is opened, since a connection keeps the VFS
 * it was opened with. Open wraps the real file and attaches the shared method table, through which
 * SQLite's later calls on that file arrive. Arm picks the call numbers to fail; one counter serves
 * all files, so numbering follows the order of calls across them.
 */
#include "faulty_vfs.h"

#include <sqlite3.h>

#include <cstring>

namespace spoton_fault {
namespace {

sqlite3_vfs* g_real = nullptr;
sqlite3_vfs g_vfs{};
int64_t g_calls = 0;
int64_t g_failFirst = 0;
int64_t g_failCount = 0;
int64_t g_failures = 0;
std::string g_firstFailure;

// One counted call: true when it is to fail.
bool Fail(const char* what, const char* name) {
    // Arm(3, 2) fails calls 3 and 4, while call 5 is no longer below 3 + 2 and goes through.
    // Failed calls are counted too.
    ++g_calls;
    const bool fail =
        g_failFirst > 0 && g_calls >= g_failFirst && g_calls < g_failFirst + g_failCount;
    // The increment runs only for a failing call, so just the first failure after Arm finds 0 and
    // sets the label.
    if (fail && g_failures++ == 0) {
        const char* slash = name ? std::strrchr(name, '/') : nullptr;
        g_firstFailure = std::string(what) + " " + (slash ? slash + 1 : name ? name : "?");
    }
    return fail;
}

// Our file: the real one follows it in the same block.
struct FaultyFile {
    // Stays the first member: SQLite holds a pointer to this base and Of casts it back to the
    // whole struct.
    sqlite3_file base;
    sqlite3_file* real;
    const char* name;
    bool counted;  // a database, log or journal (not a temporary file)
};

FaultyFile* Of(sqlite3_file* f) {
    return reinterpret_cast<FaultyFile*>(f);
}
sqlite3_file* Real(sqlite3_file* f) {
    return Of(f)->real;
}

int Close(sqlite3_file* f) {
    const int code = Real(f)->pMethods ? Real(f)->pMethods->xClose(Real(f)) : SQLITE_OK;
    f->pMethods = nullptr;
    return code;
}
int Read(sqlite3_file* f, void* out, int amount, sqlite3_int64 offset) {
    // Reads, like size, lock and shared-memory calls, take no number.
    return Real(f)->pMethods->xRead(Real(f), out, amount, offset);
}
int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    // A file that is not counted stops at the first test and uses up no call number. A failing
    // call returns before the real write, so none of its bytes reach the file.
    if (Of(f)->counted && Fail("write", Of(f)->name))
        return SQLITE_IOERR_WRITE;
    return Real(f)->pMethods->xWrite(Real(f), data, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    if (Of(f)->counted && Fail("truncate", Of(f)->name))
        return SQLITE_IOERR_TRUNCATE;
    return Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) {
    if (Of(f)->counted && Fail("sync", Of(f)->name))
        return SQLITE_IOERR_FSYNC;
    return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return Real(f)->pMethods->xFileSize(Real(f), size);
}
int Lock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xLock(Real(f), level);
}
int Unlock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xUnlock(Real(f), level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
    return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
    return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f) {
    return Real(f)->pMethods->xSectorSize(Real(f));
}
int DeviceCharacteristics(sqlite3_file* f) {
    return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}
int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
    Real(f)->pMethods->xShmBarrier(Real(f));
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
    return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
}
int Fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    return Real(f)->pMethods->xFetch(Real(f), offset, amount, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) {
    return Real(f)->pMethods->xUnfetch(Real(f), offset, page);
}

sqlite3_io_methods g_methods{};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    FaultyFile* ours = Of(file);
    ours->real = reinterpret_cast<sqlite3_file*>(ours + 1);
    ours->name = name;
    ours->counted =
        (flags & (SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_WAL | SQLITE_OPEN_MAIN_JOURNAL)) != 0;
    // SQLite calls xClose after a failed xOpen if pMethods is set, so an injected failure must
    // leave it null.
    file->pMethods = nullptr;
    if (ours->counted && Fail("open", name))
        return SQLITE_CANTOPEN;
    const int code = g_real->xOpen(g_real, name, ours->real, flags, outFlags);
    // The real VFS may return an error and still set its table; ours is then set as well, so that
    // xClose reaches the real file.
    if (ours->real->pMethods == nullptr)
        return code;
    // SQLite uses the shared-memory methods from version 2 and xFetch from version 3, so the real
    // file's version decides which slots it may call.
    g_methods.iVersion = ours->real->pMethods->iVersion;
    file->pMethods = &g_methods;
    return code;
}

int Delete(sqlite3_vfs*, const char* name, int syncDir) {
    return g_real->xDelete(g_real, name, syncDir);
}
int Access(sqlite3_vfs*, const char* name, int flags, int* out) {
    return g_real->xAccess(g_real, name, flags, out);
}
int FullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return g_real->xFullPathname(g_real, name, size, out);
}
void* DlOpen(sqlite3_vfs*, const char* name) {
    return g_real->xDlOpen(g_real, name);
}
void DlError(sqlite3_vfs*, int size, char* out) {
    g_real->xDlError(g_real, size, out);
}
void (*DlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) {
    return g_real->xDlSym(g_real, handle, symbol);
}
void DlClose(sqlite3_vfs*, void* handle) {
    g_real->xDlClose(g_real, handle);
}
int Randomness(sqlite3_vfs*, int size, char* out) {
    return g_real->xRandomness(g_real, size, out);
}
int Sleep(sqlite3_vfs*, int micros) {
    return g_real->xSleep(g_real, micros);
}
int CurrentTime(sqlite3_vfs*, double* out) {
    return g_real->xCurrentTime(g_real, out);
}
int GetLastError(sqlite3_vfs*, int size, char* out) {
    return g_real->xGetLastError ? g_real->xGetLastError(g_real, size, out) : 0;
}
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
    return g_real->xCurrentTimeInt64(g_real, out);
}

}  // namespace

void FaultyVfs::Install() {
    // On a second run the default would be our own VFS, and forwarding would call itself without
    // end.
    if (g_real != nullptr)
        return;
    g_real = sqlite3_vfs_find(nullptr);
    g_methods = sqlite3_io_methods{3,
                                   Close,
                                   Read,
                                   Write,
                                   Truncate,
                                   Sync,
                                   FileSize,
                                   Lock,
                                   Unlock,
                                   CheckReservedLock,
                                   FileControl,
                                   SectorSize,
                                   DeviceCharacteristics,
                                   ShmMap,
                                   ShmLock,
                                   ShmBarrier,
                                   ShmUnmap,
                                   Fetch,
                                   Unfetch};
    g_vfs.iVersion = 2;
    // SQLite allocates this many bytes per open file: ours in front, the real one right behind at
    // ours + 1. With 32 and 120 bytes that makes 152.
    g_vfs.szOsFile = int(sizeof(FaultyFile)) + g_real->szOsFile;
    g_vfs.mxPathname = g_real->mxPathname;
    g_vfs.zName = "spoton-faulty";
    g_vfs.xOpen = Open;
    g_vfs.xDelete = Delete;
    g_vfs.xAccess = Access;
    g_vfs.xFullPathname = FullPathname;
    g_vfs.xDlOpen = DlOpen;
    g_vfs.xDlError = DlError;
    g_vfs.xDlSym = DlSym;
    g_vfs.xDlClose = DlClose;
    g_vfs.xRandomness = Randomness;
    g_vfs.xSleep = Sleep;
    g_vfs.xCurrentTime = CurrentTime;
    g_vfs.xGetLastError = GetLastError;
    g_vfs.xCurrentTimeInt64 = CurrentTimeInt64;
    // SQLite keeps this pointer, not a copy, so g_vfs has to outlive every connection.
    sqlite3_vfs_register(&g_vfs, /*makeDflt=*/1);
}

void FaultyVfs::Arm(int64_t first, int64_t count) {
    // With first 0 nothing fails but counting goes on, so Calls then gives the number of calls an
    // undisturbed run makes.
    g_calls = 0;
    g_failFirst = first;
    g_failCount = count;
    g_failures = 0;
    g_firstFailure.clear();
}

int64_t FaultyVfs::Calls() {
    return g_calls;
}
int64_t FaultyVfs::Failures() {
    return g_failures;
}
std::string FaultyVfs::FirstFailure() {
    return g_firstFailure;
}

}  // namespace spoton_fault
