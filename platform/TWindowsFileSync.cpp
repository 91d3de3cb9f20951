#include "platform/TFileSync.h"

#include <cerrno>
#include <io.h>

// _commit is the C library's FlushFileBuffers on the descriptor's handle. A file Qt
// opened by its native handle has no descriptor (-1): QSaveFile::commit() flushes that
// one itself, so there is nothing to do here.
int SyncFileToDisk(int Handle) {
    if (Handle < 0)
        return 0;
    return _commit(Handle) == 0 ? 0 : errno;
}
