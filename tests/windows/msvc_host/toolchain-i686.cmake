# Hosts of the Microsoft C++ ABI for 32-bit Windows.
set(DBFMT_MSVC_TRIPLET i686-pc-windows-msvc)
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-common.cmake)
