# Cross-builds the 64-bit Windows DLL with Debian's mingw-w64 (posix threads):
#   cmake -S . -B build-win64 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-w64-x86_64.cmake
# Test programs run under wine64; WINEPREFIX at configure time picks the
# wine prefix, else one is made in the build folder on first use.
set(DBFMT_MINGW_TRIPLET x86_64-w64-mingw32)
set(DBFMT_WINE /usr/lib/wine/wine64)
set(DBFMT_WINEARCH win64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
