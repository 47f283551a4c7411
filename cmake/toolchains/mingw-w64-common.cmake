# What both mingw-w64 toolchains share; the including file sets
# DBFMT_MINGW_TRIPLET, DBFMT_WINE and DBFMT_WINEARCH.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_C_COMPILER ${DBFMT_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${DBFMT_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${DBFMT_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${DBFMT_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Programs link the mingw run-time statically, so that they run under wine
# (and on Windows) without libstdc++-6.dll and its companions beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# ctest and gtest_discover_tests run the test programs through wine, in a
# prefix of the right word size.  Wine's messages are off but for the
# errors of its memory set-up: now and then wine fails to start a program
# ("failed to map the shared user data", exit status 1), and only that
# message tells such a start from a failure of the program
# (scripts/wine_start_failures.py).
set(DBFMT_WINEDEBUG -all,err+virtual)
if(DEFINED ENV{WINEPREFIX})
  set(DBFMT_WINEPREFIX "$ENV{WINEPREFIX}" CACHE PATH "wine prefix that runs the test programs")
else()
  set(DBFMT_WINEPREFIX "${CMAKE_BINARY_DIR}/wineprefix" CACHE PATH "wine prefix that runs the test programs")
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR
  ${CMAKE_COMMAND} -E env WINEDEBUG=${DBFMT_WINEDEBUG} WINEARCH=${DBFMT_WINEARCH} WINEPREFIX=${DBFMT_WINEPREFIX} ${DBFMT_WINE})
