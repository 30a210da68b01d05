#pragma once
// A SQLite VFS over the platform's own that counts the store's file calls (opens, writes,
// syncs, truncations of the database, its write-ahead log and journals) and fails chosen
// ones with the error a failing disk gives, the way SQLite's own test suite injects I/O
// faults. Installed as the default VFS, so the game's store uses it unchanged.
//
// Main thread only (the store's rule); the counters are plain globals.

#include <cstdint>
#include <string>

namespace spoton_fault {

class FaultyVfs {
  public:
    // Makes the VFS the default one (once per process; later calls do nothing).
    static void Install();

    // Starts counting from 0 again and fails calls number `first` .. `first + count - 1`
    // (1-based, counted over every kind); `first` 0 fails nothing.
    static void Arm(int64_t first, int64_t count = 1);
    // Calls counted since Arm.
    static int64_t Calls();
    // Calls failed since Arm.
    static int64_t Failures();
    // What the first failed call was ("write progress.db-wal", ...); empty when none.
    static std::string FirstFailure();
};

}  // namespace spoton_fault
