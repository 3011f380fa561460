// Test support: SQLite's file system as the archive sees it, with a process
// that ends itself by SIGKILL at the N-th call that changes a file (a write,
// a truncation, a sync, a removal), just before the call: a kill at each
// such moment of a chart being stored, without a timer. Installed in a
// forked child only.
#pragma once

#include <signal.h>
#include <sqlite3.h>

#include <cstring>

namespace orvel::testing {

namespace killing_vfs {

inline sqlite3_vfs* real = nullptr;
inline long calls_left = 0;
inline sqlite3_vfs vfs{};
inline sqlite3_io_methods methods{};

inline void Count() {
  if (--calls_left == 0) raise(SIGKILL);
}

// A file of this VFS: the methods, then the real file behind them.
struct File {
  sqlite3_file base;
  sqlite3_file* file() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};
inline sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->file(); }

inline int Close(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }
inline int Read(sqlite3_file* f, void* p, int n, sqlite3_int64 at) { return Real(f)->pMethods->xRead(Real(f), p, n, at); }
inline int Write(sqlite3_file* f, const void* p, int n, sqlite3_int64 at) {
  Count();
  return Real(f)->pMethods->xWrite(Real(f), p, n, at);
}
inline int Truncate(sqlite3_file* f, sqlite3_int64 size) {
  Count();
  return Real(f)->pMethods->xTruncate(Real(f), size);
}
inline int Sync(sqlite3_file* f, int flags) {
  Count();
  return Real(f)->pMethods->xSync(Real(f), flags);
}
inline int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
inline int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
inline int Unlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
inline int CheckReservedLock(sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); }
inline int FileControl(sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); }
inline int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
inline int DeviceCharacteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }
inline int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** p) {
  return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, p);
}
inline int ShmLock(sqlite3_file* f, int offset, int n, int flags) { return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags); }
inline void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
inline int ShmUnmap(sqlite3_file* f, int remove) { return Real(f)->pMethods->xShmUnmap(Real(f), remove); }

inline int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* out_flags) {
  sqlite3_file* file = Real(f);
  const int rc = real->xOpen(real, name, file, flags, out_flags);
  // SQLite calls xClose only on a file whose methods are set.
  f->pMethods = file->pMethods != nullptr ? &methods : nullptr;
  return rc;
}
inline int Delete(sqlite3_vfs*, const char* name, int sync_dir) {
  Count();
  return real->xDelete(real, name, sync_dir);
}
inline int Access(sqlite3_vfs*, const char* name, int flags, int* out) { return real->xAccess(real, name, flags, out); }
inline int FullPathname(sqlite3_vfs*, const char* name, int n, char* out) { return real->xFullPathname(real, name, n, out); }

}  // namespace killing_vfs

// The default VFS from now on: the process kills itself at the `n`-th call
// that changes a file.
inline void KillAtFileChange(long n) {
  using namespace killing_vfs;
  real = sqlite3_vfs_find(nullptr);
  calls_left = n;
  methods = {2,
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
             nullptr,
             nullptr};
  vfs = *real;
  vfs.zName = "killing";
  vfs.szOsFile = static_cast<int>(sizeof(File)) + real->szOsFile;
  vfs.xOpen = Open;
  vfs.xDelete = Delete;
  vfs.xAccess = Access;
  vfs.xFullPathname = FullPathname;
  sqlite3_vfs_register(&vfs, 1);
}

}  // namespace orvel::testing
