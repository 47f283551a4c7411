# Hosts of the Microsoft C++ ABI for 64-bit Windows.
set(DBFMT_MSVC_TRIPLET x86_64-pc-windows-msvc)
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-common.cmake)
