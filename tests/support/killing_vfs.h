#pragma once
// A VFS over SQLite's own that kills the process (SIGKILL: nothing more reaches the disk) at a
// chosen step of its work on the disk, and the child process a test runs it in: what a crash
// or a power cut at that moment leaves in the folder.

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <functional>

namespace test {

// One step that changes the disk, just before it is done and again just after.
struct DiskStep {
    enum Kind { Write, Sync, Truncate, Delete } kind;
    bool superJournal;  // of a super-journal
    bool done;
};

// Whether the process is killed at this step.
using KillWhen = std::function<bool(const DiskStep&)>;

struct KillingVfs {
    struct File {
        sqlite3_file base;
        sqlite3_file* real;  // follows in the same allocation
        bool superJournal;
    };

    static inline sqlite3_vfs* real = nullptr;
    static inline KillWhen when;
    static inline sqlite3_vfs vfs;

    static sqlite3_file* under(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

    // Runs the step `act` (an SQLite result) with the kills before and after it.
    template <class Act>
    static int step(DiskStep::Kind kind, bool superJournal, Act act)
    {
        if (when({kind, superJournal, false})) std::raise(SIGKILL);
        const int rc = act();
        if (when({kind, superJournal, true})) std::raise(SIGKILL);
        return rc;
    }
    static bool ofSuperJournal(sqlite3_file* f) { return reinterpret_cast<File*>(f)->superJournal; }

    static int close(sqlite3_file* f) { return under(f)->pMethods->xClose(under(f)); }
    static int read(sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return under(f)->pMethods->xRead(under(f), b, n, o); }
    static int write(sqlite3_file* f, const void* b, int n, sqlite3_int64 o)
    {
        return step(DiskStep::Write, ofSuperJournal(f), [&] { return under(f)->pMethods->xWrite(under(f), b, n, o); });
    }
    static int truncate(sqlite3_file* f, sqlite3_int64 size)
    {
        return step(DiskStep::Truncate, ofSuperJournal(f), [&] { return under(f)->pMethods->xTruncate(under(f), size); });
    }
    static int sync(sqlite3_file* f, int flags)
    {
        return step(DiskStep::Sync, ofSuperJournal(f), [&] { return under(f)->pMethods->xSync(under(f), flags); });
    }
    static int fileSize(sqlite3_file* f, sqlite3_int64* size) { return under(f)->pMethods->xFileSize(under(f), size); }
    static int lock(sqlite3_file* f, int level) { return under(f)->pMethods->xLock(under(f), level); }
    static int unlock(sqlite3_file* f, int level) { return under(f)->pMethods->xUnlock(under(f), level); }
    static int checkReserved(sqlite3_file* f, int* out) { return under(f)->pMethods->xCheckReservedLock(under(f), out); }
    static int control(sqlite3_file* f, int op, void* arg) { return under(f)->pMethods->xFileControl(under(f), op, arg); }
    static int sectorSize(sqlite3_file* f) { return under(f)->pMethods->xSectorSize(under(f)); }
    static int characteristics(sqlite3_file* f) { return under(f)->pMethods->xDeviceCharacteristics(under(f)); }

    static inline const sqlite3_io_methods methods = {
        1,    close,      read,          write,   truncate,   sync, fileSize, lock, unlock, checkReserved,
        control, sectorSize, characteristics, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

    static int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags)
    {
        File* file = reinterpret_cast<File*>(f);
        file->real = reinterpret_cast<sqlite3_file*>(file + 1);
        file->superJournal = (flags & SQLITE_OPEN_SUPER_JOURNAL) != 0;
        const int rc = real->xOpen(real, name, file->real, flags, outFlags);
        f->pMethods = rc == SQLITE_OK ? &methods : nullptr;
        return rc;
    }
    static int remove(sqlite3_vfs*, const char* name, int syncDir)
    {
        const bool superJournal = name && std::strstr(name, "-mj");
        return step(DiskStep::Delete, superJournal, [&] { return real->xDelete(real, name, syncDir); });
    }

    static void install(KillWhen killWhen)
    {
        real = sqlite3_vfs_find(nullptr);
        when = std::move(killWhen);
        vfs = *real;
        vfs.zName = "killing";
        vfs.szOsFile = int(sizeof(File)) + real->szOsFile;
        vfs.xOpen = open;
        vfs.xDelete = remove;
        sqlite3_vfs_register(&vfs, 1);
    }
};

// Runs `work` in a child process under the killing VFS; true when the child was killed.
inline bool killedDuring(KillWhen when, const std::function<void()>& work)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        KillingVfs::install(std::move(when));
        work();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// Just before the n-th step (from 1) that changes the disk: taking n = 1, 2, ... until the
// work ends unkilled, a crash between every two of its steps.
inline KillWhen beforeStep(int n)
{
    return [n, seen = 0](const DiskStep& s) mutable { return !s.done && ++seen == n; };
}

}  // namespace test
