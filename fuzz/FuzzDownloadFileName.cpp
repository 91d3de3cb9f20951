/*
 * Runs the download-file-name fuzz body under libFuzzer, with message boxes silenced once and each
 * input wrapped without copying.
 */
#include "fuzz/TFuzzBodies.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    InstallQuietFuzzSinks();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    FuzzDownloadFileName(
        QByteArray::fromRawData(reinterpret_cast<const char*>(Data), static_cast<qsizetype>(Size)));
    return 0;
}
