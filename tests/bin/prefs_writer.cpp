// Opens the preferences store in a folder and writes a burst of values, printing the index of
// every write once it has returned. The tests kill it mid-burst.
//
//   prefs_writer <folder> <first index> <count>
// Prints "ready" once open, then one index per finished write, then "done".
// Exit codes: 0 done, 2 bad arguments or a failed write, 3 the folder is locked by another copy.
//
// The disk is made slow on purpose: every write call SQLite makes sleeps a little first, so a
// transaction takes long enough to write that a kill usually lands in the middle of one, not in
// the quiet time between them.

#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/storage/SqlitePreferences.h"
#include "tests/bin/ChildOutput.h"
#include "tests/engine/storage/PrefsBurst.h"

namespace {

constexpr useconds_t kWriteDelayUs = 100;

sqlite3_vfs* realVfs = nullptr;
sqlite3_vfs slowVfs;
sqlite3_io_methods slowMethods;

// Our file, with the real file's storage right behind it.
struct SlowFile {
    sqlite3_file base;
    sqlite3_file* real;
};

sqlite3_file* Real(sqlite3_file* f) {
    return reinterpret_cast<SlowFile*>(f)->real;
}

int SlowClose(sqlite3_file* f) {
    return Real(f)->pMethods->xClose(Real(f));
}
int SlowRead(sqlite3_file* f, void* buf, int n, sqlite3_int64 off) {
    return Real(f)->pMethods->xRead(Real(f), buf, n, off);
}
int SlowWrite(sqlite3_file* f, const void* buf, int n, sqlite3_int64 off) {
    ::usleep(kWriteDelayUs);
    return Real(f)->pMethods->xWrite(Real(f), buf, n, off);
}
int SlowTruncate(sqlite3_file* f, sqlite3_int64 size) {
    return Real(f)->pMethods->xTruncate(Real(f), size);
}
int SlowSync(sqlite3_file* f, int flags) {
    return Real(f)->pMethods->xSync(Real(f), flags);
}
int SlowFileSize(sqlite3_file* f, sqlite3_int64* size) {
    return Real(f)->pMethods->xFileSize(Real(f), size);
}
int SlowLock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xLock(Real(f), level);
}
int SlowUnlock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xUnlock(Real(f), level);
}
int SlowCheckReserved(sqlite3_file* f, int* out) {
    return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int SlowFileControl(sqlite3_file* f, int op, void* arg) {
    return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int SlowSectorSize(sqlite3_file* f) {
    return Real(f)->pMethods->xSectorSize(Real(f));
}
int SlowDevice(sqlite3_file* f) {
    return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}
int SlowShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
}
int SlowShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void SlowShmBarrier(sqlite3_file* f) {
    Real(f)->pMethods->xShmBarrier(Real(f));
}
int SlowShmUnmap(sqlite3_file* f, int deleteFlag) {
    return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
}
int SlowFetch(sqlite3_file* f, sqlite3_int64 off, int n, void** out) {
    return Real(f)->pMethods->xFetch(Real(f), off, n, out);
}
int SlowUnfetch(sqlite3_file* f, sqlite3_int64 off, void* p) {
    return Real(f)->pMethods->xUnfetch(Real(f), off, p);
}

int SlowOpen(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    auto* slow = reinterpret_cast<SlowFile*>(file);
    slow->real = reinterpret_cast<sqlite3_file*>(slow + 1);
    const int rc = realVfs->xOpen(realVfs, name, slow->real, flags, outFlags);
    slow->base.pMethods = slow->real->pMethods ? &slowMethods : nullptr;
    return rc;
}
int SlowDelete(sqlite3_vfs*, const char* name, int syncDir) {
    return realVfs->xDelete(realVfs, name, syncDir);
}
int SlowAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
    return realVfs->xAccess(realVfs, name, flags, out);
}
int SlowFullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
    return realVfs->xFullPathname(realVfs, name, n, out);
}

void InstallSlowDisk() {
    realVfs = sqlite3_vfs_find(nullptr);
    slowVfs = *realVfs;
    slowVfs.zName = "slowdisk";
    slowVfs.szOsFile = static_cast<int>(sizeof(SlowFile)) + realVfs->szOsFile;
    slowVfs.pNext = nullptr;
    slowVfs.xOpen = SlowOpen;
    slowVfs.xDelete = SlowDelete;
    slowVfs.xAccess = SlowAccess;
    slowVfs.xFullPathname = SlowFullPathname;
    slowMethods = {
        3,           SlowClose,      SlowRead,          SlowWrite,       SlowTruncate,   SlowSync,   SlowFileSize,
        SlowLock,    SlowUnlock,     SlowCheckReserved, SlowFileControl, SlowSectorSize, SlowDevice, SlowShmMap,
        SlowShmLock, SlowShmBarrier, SlowShmUnmap,      SlowFetch,       SlowUnfetch};
    sqlite3_vfs_register(&slowVfs, 1);
}

}  // namespace

using ChildOutput::Say;

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: prefs_writer <folder> <first index> <count>\n");
        return 2;
    }
    const int first = std::atoi(argv[2]);
    const int count = std::atoi(argv[3]);
    InstallSlowDisk();
    int exitStatus = 0;
    auto store = ChildOutput::OpenStore(argv[1], &exitStatus);
    if (!store) return exitStatus;
    Say("ready");
    for (int i = first; i < first + count; ++i) {
        const int slot = i % Engine::Testing::kBurstSlots;
        if (!store->SetInt(Engine::Testing::BurstIntKey(slot), i) ||
            !store->SetString(Engine::Testing::BurstTextKey(slot), Engine::Testing::BurstText(i))) {
            Say("failed " + store->LastError());
            return 2;
        }
        Say(std::to_string(i));
    }
    Say("done");
    return 0;
}
