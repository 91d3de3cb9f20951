#pragma once

// Asks the system to put the bytes written to an open file on the disk itself, so that
// renaming it over an older file cannot leave an empty one after a power cut, and so
// that a disk that fills only now (network and delayed-allocation disks) says so.
// Handle is the C library's descriptor (QFileDevice::handle()). 0 when done, otherwise
// the system's error number.
int SyncFileToDisk(int Handle);
