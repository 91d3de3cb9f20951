#include "platform/TFileSync.h"

#include <cerrno>
#include <io.h>

// _commit is the C library's FlushFileBuffers on the descriptor's handle.
int SyncFileToDisk(int Handle) {
    return _commit(Handle) == 0 ? 0 : errno;
}
