#pragma once

// Buffers and tables kept per thread, so that loading a long history allocates nothing
// per file. MinGW's runtime frees a thread's storage before it runs the destructors of
// such objects on threads the toolkit starts (a heap fault when a reading-ahead thread
// ends), so there each call makes its own.
#if defined(__MINGW32__)
#define TOLVIK_THREAD_SCRATCH
#else
#define TOLVIK_THREAD_SCRATCH thread_local
#endif
