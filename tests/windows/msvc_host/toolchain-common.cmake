# clang and lld-link for the Microsoft C++ ABI; the including file sets
# DBFMT_MSVC_TRIPLET.  No Microsoft run-time or library is at hand, so
# nothing is linked by default and CMake's checks build libraries only.
# CMake links through clang with -fuse-ld=lld-link (Debian: lld).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_CXX_COMPILER clang++-14)
set(CMAKE_CXX_COMPILER_TARGET ${DBFMT_MSVC_TRIPLET})
set(CMAKE_AR llvm-ar-14)
set(CMAKE_RC_COMPILER llvm-rc-14)
set(CMAKE_MT llvm-mt-14)
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
set(CMAKE_CXX_STANDARD_LIBRARIES "" CACHE STRING "no default libraries" FORCE)
set(DBFMT_LLVM_DLLTOOL llvm-dlltool-14)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
