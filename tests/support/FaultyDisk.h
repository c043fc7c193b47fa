#pragma once

#include <sqlite3.h>

// A SQLite file system laid over the real one, for the store's tests: while it lives it is the
// default for every database opened, and it can run out of room or kill the process just before
// a chosen write. Only what SQLite writes through it is affected; the files are real.
class FaultyDisk {
public:
    FaultyDisk();
    ~FaultyDisk();
    FaultyDisk(const FaultyDisk&) = delete;
    FaultyDisk& operator=(const FaultyDisk&) = delete;

    // From now on files may grow by this many bytes in all; what a truncation or a deletion
    // frees is room again. Negative: no limit.
    static void SetRoom(long long bytes);
    // Starts counting writes from zero; with n > 0 the process is killed (SIGKILL) just before
    // the nth of them.
    static void CountWrites(int killAtWrite = 0);
    [[nodiscard]] static int Writes();

private:
    sqlite3_vfs vfs_{};
};
