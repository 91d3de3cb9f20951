// The libFuzzer entry points of one target; CMake names its body in TOLVIK_FUZZ_BODY.
#include "fuzz/TFuzzBodies.h"

#include <QCoreApplication>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// With TOLVIK_FUZZ_TALLY set, a run over a corpus (-runs=0) ends by telling how many
// inputs got past the target's checks: how deep the corpus reaches.
struct TTally {
    long Inputs = 0;
    long Reaching = 0;
    long Parts = 0;
};
TTally Tally;

void PrintTally() {
    std::fprintf(stderr, "Tally: %ld inputs, %ld got past the checks (%ld parts)\n", Tally.Inputs,
                 Tally.Reaching, Tally.Parts);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char*** Argv) {
    // Timers and signals want an application; it gets its own arguments, not the fuzzer's.
    static int QtArgc = 1;
    static char* QtArgv[] = {(*Argv)[0], nullptr};
    static QCoreApplication Application(QtArgc, QtArgv);
    InstallQuietFuzzSinks();
    if (std::getenv("TOLVIK_FUZZ_TALLY"))
        std::atexit(PrintTally);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    const int Parts = TOLVIK_FUZZ_BODY(
        QByteArray::fromRawData(reinterpret_cast<const char*>(Data), static_cast<qsizetype>(Size)));
    ++Tally.Inputs;
    Tally.Reaching += Parts > 0 ? 1 : 0;
    Tally.Parts += Parts;
    return 0;
}
