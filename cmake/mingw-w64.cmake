# Cross build for 64-bit Windows with MinGW-w64 on Debian; the .exe files run under Wine.
# The -posix compilers: the win32 thread model cannot build GoogleTest.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TOOLCHAIN_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TOOLCHAIN_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TOOLCHAIN_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${TOOLCHAIN_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${TOOLCHAIN_PREFIX})
# Prefixes in CMAKE_PREFIX_PATH (the cross-built Qt) hold Windows packages too: roots,
# or the ONLY modes below would look for them under the MinGW folder.
list(APPEND CMAKE_FIND_ROOT_PATH ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Self-contained .exe files: no MinGW runtime DLLs to copy beside them. Programs that
# link Qt's DLLs share their runtime DLLs instead (TOLVIK_MINGW_SHARED_RUNTIME).
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TOLVIK_MINGW_SHARED_RUNTIME)
if(NOT TOLVIK_MINGW_SHARED_RUNTIME)
    set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
endif()

find_program(WINE_PROGRAM wine)
if(WINE_PROGRAM)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${WINE_PROGRAM})
endif()
