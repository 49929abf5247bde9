/*
 * Wraps SQLite's default file layer so that small consecutive writes reach the disk as few large
 * ones. gatheringVfs registers the layer, and its xOpen pairs each file with a real file and a
 * buffer holding one unbroken run of bytes. xWrite extends that run or flushes it and starts
 * another; reading, truncating, syncing and closing flush first, while xFileSize counts the run
 * without writing it. flushGathered lets the owner of a connection write out the rest and see the
 * error.
 */
#include "maintenance/GatheringVfs.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace lanxi::maintenance {

namespace {

// Below the 128 KiB the system's file layer writes in one call, and a whole number of pages
// of any size up to 64 KiB.
constexpr int gatherBytes = 124 * 1024;

// SQLite keeps the pointer it is given at registration, so the layer needs static storage. Both
// are set before the name is handed out, and xOpen relies on base.
sqlite3_vfs* base = nullptr;
sqlite3_vfs gathering;

// Plain C memory: SQLite allocates and frees this struct itself.
struct Gathered {
    sqlite3_file file;    // first: SQLite sees a Gathered as an sqlite3_file
    sqlite3_file* real;   // the file of the system's layer
    char* buffer;         // gatherBytes
    sqlite3_int64 start;  // the offset of buffer[0]
    int used;             // bytes gathered
};

Gathered* of(sqlite3_file* f) {
    return reinterpret_cast<Gathered*>(f);
}
sqlite3_file* real(sqlite3_file* f) {
    return of(f)->real;
}

// The buffer counts as empty afterwards even when the write failed: the error is returned once and
// those bytes are not tried again, so each caller has to pass the error on.
int flush(Gathered* g) {
    if (g->used == 0) return SQLITE_OK;
    const int rc = g->real->pMethods->xWrite(g->real, g->buffer, g->used, g->start);
    g->used = 0;
    return rc;
}

// Both allocations are released whatever fails, since SQLite does not call again for this file. A
// failed flush is reported ahead of a failed close because it means lost data.
int xClose(sqlite3_file* f) {
    Gathered* g = of(f);
    const int flushed = flush(g);
    const int closed = g->real->pMethods->xClose(g->real);
    sqlite3_free(g->real);
    sqlite3_free(g->buffer);
    return flushed != SQLITE_OK ? flushed : closed;
}

// The wanted range may still be in the buffer, where the real file cannot see it.
int xRead(sqlite3_file* f, void* to, int n, sqlite3_int64 at) {
    if (const int rc = flush(of(f)); rc != SQLITE_OK) return rc;
    return real(f)->pMethods->xRead(real(f), to, n, at);
}

int xWrite(sqlite3_file* f, const void* from, int n, sqlite3_int64 at) {
    Gathered* g = of(f);
    // Appends only when the write starts exactly where the run ends and still fits. With 4096-byte
    // pages, 31 fill the 126976 bytes, and the 32nd causes a flush and begins a new run.
    if (g->used > 0 && at == g->start + g->used && g->used + n <= gatherBytes) {
        std::memcpy(g->buffer + g->used, from, static_cast<size_t>(n));
        g->used += n;
        return SQLITE_OK;
    }
    if (const int rc = flush(g); rc != SQLITE_OK) return rc;
    // Too big for the buffer even when empty. The older bytes were flushed just above, so the
    // order of writes is kept.
    if (n > gatherBytes) return g->real->pMethods->xWrite(g->real, from, n, at);
    std::memcpy(g->buffer, from, static_cast<size_t>(n));
    g->start = at;
    g->used = n;
    return SQLITE_OK;
}

// Flushing later could write past the new end and make the file grow again.
int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
    if (const int rc = flush(of(f)); rc != SQLITE_OK) return rc;
    return real(f)->pMethods->xTruncate(real(f), size);
}

int xSync(sqlite3_file* f, int flags) {
    if (const int rc = flush(of(f)); rc != SQLITE_OK) return rc;
    return real(f)->pMethods->xSync(real(f), flags);
}

// A run beyond the end counts as part of the file: 8192 bytes on disk and 4096 gathered at offset
// 8192 give 12288. A run that lies inside the file leaves the size alone.
int xFileSize(sqlite3_file* f, sqlite3_int64* size) {
    const Gathered* g = of(f);
    const int rc = real(f)->pMethods->xFileSize(real(f), size);
    if (rc == SQLITE_OK && g->used > 0) *size = std::max(*size, g->start + g->used);
    return rc;
}

// Locks pass straight through without a flush, so giving one up does not make gathered bytes
// visible to another connection.
int xLock(sqlite3_file* f, int level) {
    return real(f)->pMethods->xLock(real(f), level);
}
int xUnlock(sqlite3_file* f, int level) {
    return real(f)->pMethods->xUnlock(real(f), level);
}
int xCheckReservedLock(sqlite3_file* f, int* out) {
    return real(f)->pMethods->xCheckReservedLock(real(f), out);
}
int xFileControl(sqlite3_file* f, int op, void* arg) {
    return real(f)->pMethods->xFileControl(real(f), op, arg);
}
int xSectorSize(sqlite3_file* f) {
    return real(f)->pMethods->xSectorSize(real(f));
}
int xDeviceCharacteristics(sqlite3_file* f) {
    return real(f)->pMethods->xDeviceCharacteristics(real(f));
}

// Version 1: no shared memory and no memory map, so no WAL on such a file.
const sqlite3_io_methods methods = {1,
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
                                    nullptr,
                                    nullptr,
                                    nullptr,
                                    nullptr,
                                    nullptr,
                                    nullptr};

int xOpen(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    Gathered* g = of(f);
    g->file.pMethods = nullptr;  // until it is open, SQLite must not close it
    g->real = static_cast<sqlite3_file*>(sqlite3_malloc(base->szOsFile));
    g->buffer = static_cast<char*>(sqlite3_malloc(gatherBytes));
    g->start = 0;
    g->used = 0;
    // Either allocation may have failed alone; the shared cleanup below frees both, and
    // sqlite3_free ignores null.
    int rc = g->real && g->buffer ? SQLITE_OK : SQLITE_NOMEM;
    if (rc == SQLITE_OK) {
        // Zeroed so that pMethods is null unless the real open sets it, which the test after a
        // failed open depends on.
        std::memset(g->real, 0, static_cast<size_t>(base->szOsFile));
        rc = base->xOpen(base, name, g->real, flags, outFlags);
        // A failed open may still leave a file that wants closing.
        if (rc != SQLITE_OK && g->real->pMethods) g->real->pMethods->xClose(g->real);
    }
    if (rc != SQLITE_OK) {
        sqlite3_free(g->real);
        sqlite3_free(g->buffer);
        return rc;
    }
    // Set last: from here on SQLite will call xClose, which needs both the real file and the
    // buffer.
    g->file.pMethods = &methods;
    return SQLITE_OK;
}

}  // namespace

const char* gatheringVfs() {
    static std::once_flag once;
    std::call_once(once, [] {
        base = sqlite3_vfs_find(nullptr);
        // Starts from a copy so that deleting, path handling, clock and the rest stay the system's
        // own; only opening differs.
        gathering = *base;
        gathering.zName = "lanxi-gathering";
        // SQLite allocates this many bytes for each file, so it must be the size of the wrapper
        // and not of the system's struct.
        gathering.szOsFile = static_cast<int>(sizeof(Gathered));
        gathering.pNext = nullptr;
        gathering.xOpen = xOpen;
        // The 0 keeps the system's layer as the default; only connections that ask for this name
        // use the wrapper.
        sqlite3_vfs_register(&gathering, 0);
    });
    return gathering.zName;
}

int flushGathered(sqlite3* db) {
    sqlite3_file* f = nullptr;
    const int rc = sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &f);
    if (rc != SQLITE_OK) return rc;
    // The address of the method table shows that xOpen made this file; without that the cast in
    // of() would be invalid.
    if (!f || f->pMethods != &methods) return SQLITE_OK;  // not gathering, or not open
    return flush(of(f));
}

}  // namespace lanxi::maintenance
