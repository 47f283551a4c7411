# Cross-builds the 32-bit Windows DLL with Debian's mingw-w64 (posix threads):
#   cmake -S . -B build-win32 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-w64-i686.cmake
# Test programs run under 32-bit wine in a prefix made with WINEARCH=win32;
# WINEPREFIX at configure time picks it, else one is made in the build
# folder on first use.
set(DBFMT_MINGW_TRIPLET i686-w64-mingw32)
set(DBFMT_WINE /usr/lib/wine/wine)
set(DBFMT_WINEARCH win32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
