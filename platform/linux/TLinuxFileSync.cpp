/*
 * Retries fsync whenever a signal interrupts it; any other failure returns errno.
 */
#include "platform/TFileSync.h"

#include <cerrno>
#include <unistd.h>

int SyncFileToDisk(int Handle) {
    while (fsync(Handle) != 0)
        if (errno != EINTR)
            return errno;
    return 0;
}
