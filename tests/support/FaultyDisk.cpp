#include "support/FaultyDisk.h"

#include <signal.h>
#include <sys/stat.h>

#include <new>

namespace {

sqlite3_vfs* real = nullptr;
long long room = -1;
int writes = 0;
int killAt = 0;

struct File {
    sqlite3_file base;
    sqlite3_file* inner;
};

sqlite3_file* inner(sqlite3_file* file) {
    return reinterpret_cast<File*>(file)->inner;
}

int fileSize(sqlite3_file* file, sqlite3_int64* size) {
    return inner(file)->pMethods->xFileSize(inner(file), size);
}

int xClose(sqlite3_file* f) {
    return inner(f)->pMethods->xClose(inner(f));
}
int xRead(sqlite3_file* f, void* out, int amount, sqlite3_int64 offset) {
    return inner(f)->pMethods->xRead(inner(f), out, amount, offset);
}
int xWrite(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    ++writes;
    if (killAt > 0 && writes == killAt) {
        raise(SIGKILL);
    }
    if (room >= 0) {
        sqlite3_int64 size = 0;
        fileSize(f, &size);
        const sqlite3_int64 growth = offset + amount - size;
        if (growth > room) {
            return SQLITE_FULL;
        }
        if (growth > 0) {
            room -= growth;
        }
    }
    return inner(f)->pMethods->xWrite(inner(f), data, amount, offset);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
    sqlite3_int64 before = 0;
    fileSize(f, &before);
    const int rc = inner(f)->pMethods->xTruncate(inner(f), size);
    if (rc == SQLITE_OK && room >= 0 && before > size) {
        room += before - size;
    }
    return rc;
}
int xSync(sqlite3_file* f, int flags) {
    return inner(f)->pMethods->xSync(inner(f), flags);
}
int xFileSize(sqlite3_file* f, sqlite3_int64* size) {
    return fileSize(f, size);
}
int xLock(sqlite3_file* f, int level) {
    return inner(f)->pMethods->xLock(inner(f), level);
}
int xUnlock(sqlite3_file* f, int level) {
    return inner(f)->pMethods->xUnlock(inner(f), level);
}
int xCheckReservedLock(sqlite3_file* f, int* out) {
    return inner(f)->pMethods->xCheckReservedLock(inner(f), out);
}
int xFileControl(sqlite3_file* f, int op, void* arg) {
    return inner(f)->pMethods->xFileControl(inner(f), op, arg);
}
int xSectorSize(sqlite3_file* f) {
    return inner(f)->pMethods->xSectorSize(inner(f));
}
int xDeviceCharacteristics(sqlite3_file* f) {
    return inner(f)->pMethods->xDeviceCharacteristics(inner(f));
}
int xShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return inner(f)->pMethods->xShmMap(inner(f), region, size, extend, out);
}
int xShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return inner(f)->pMethods->xShmLock(inner(f), offset, n, flags);
}
void xShmBarrier(sqlite3_file* f) {
    inner(f)->pMethods->xShmBarrier(inner(f));
}
int xShmUnmap(sqlite3_file* f, int deleteFlag) {
    return inner(f)->pMethods->xShmUnmap(inner(f), deleteFlag);
}
int xFetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    return inner(f)->pMethods->xFetch(inner(f), offset, amount, out);
}
int xUnfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) {
    return inner(f)->pMethods->xUnfetch(inner(f), offset, page);
}

const sqlite3_io_methods methods = {
    3,
    xClose,
    xRead,
    xWrite,
    xTruncate,
    xSync,
    xFileSize,
    xLock,
    xUnlock,
    xCheckReservedLock,
    xFileControl,
    xSectorSize,
    xDeviceCharacteristics,
    xShmMap,
    xShmLock,
    xShmBarrier,
    xShmUnmap,
    xFetch,
    xUnfetch,
};

int xOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* shim = reinterpret_cast<File*>(file);
    shim->inner = reinterpret_cast<sqlite3_file*>(shim + 1);
    shim->base.pMethods = nullptr;
    const int rc = real->xOpen(real, name, shim->inner, flags, outFlags);
    if (shim->inner->pMethods != nullptr) {
        shim->base.pMethods = &methods;
    }
    return rc;
}

int xDelete(sqlite3_vfs*, const char* name, int syncDir) {
    struct stat info {};
    const bool known = stat(name, &info) == 0;
    const int rc = real->xDelete(real, name, syncDir);
    if (rc == SQLITE_OK && known && room >= 0) {
        room += info.st_size;
    }
    return rc;
}

}  // namespace

FaultyDisk::FaultyDisk() {
    real = sqlite3_vfs_find(nullptr);
    vfs_ = *real;
    vfs_.zName = "faulty-disk";
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + real->szOsFile;
    vfs_.xOpen = xOpen;
    vfs_.xDelete = xDelete;
    room = -1;
    writes = 0;
    killAt = 0;
    sqlite3_vfs_register(&vfs_, 1);
}

FaultyDisk::~FaultyDisk() {
    sqlite3_vfs_unregister(&vfs_);
    sqlite3_vfs_register(real, 1);
    room = -1;
    killAt = 0;
}

void FaultyDisk::SetRoom(long long bytes) {
    room = bytes;
}

void FaultyDisk::CountWrites(int killAtWrite) {
    writes = 0;
    killAt = killAtWrite;
}

int FaultyDisk::Writes() {
    return writes;
}
