# dbfmt.lib: the import library, in Microsoft's format, for hosts built
# with Microsoft's compiler.  It binds the names that compiler gives
# DbFormatter's members (table/dbfmt-msvc-x64.def, -x86.def) to the numbers
# 100 to 106 of dbfmt.dll; the DLL itself stays without names.  Before it
# is made, the build checks that every number names the same member in that
# file as in table/dbfmt.def, which builds the DLL.  Included from
# dbfmt/CMakeLists.txt on Windows.
option(DBFMT_MSVC_IMPORT_LIBRARY "Build dbfmt.lib for hosts built with Microsoft's compiler" ON)
if(NOT DBFMT_MSVC_IMPORT_LIBRARY)
  return()
endif()

find_program(DBFMT_LLVM_DLLTOOL NAMES llvm-dlltool-14 llvm-dlltool)
find_program(DBFMT_LLVM_UNDNAME NAMES llvm-undname-14 llvm-undname)
# Not mingw-w64's c++filt: the 32-bit one takes names with a leading '_'.
find_program(DBFMT_CXXFILT NAMES llvm-cxxfilt-14 llvm-cxxfilt)
foreach(tool DBFMT_LLVM_DLLTOOL DBFMT_LLVM_UNDNAME DBFMT_CXXFILT)
  if(NOT ${tool})
    message(FATAL_ERROR "dbfmt.lib needs llvm-dlltool, llvm-undname and llvm-cxxfilt (Debian: llvm-14); "
                        "without them, configure with -DDBFMT_MSVC_IMPORT_LIBRARY=OFF")
  endif()
endforeach()

if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(DBFMT_MSVC_DEF ${CMAKE_CURRENT_SOURCE_DIR}/table/dbfmt-msvc-x64.def)
  set(DBFMT_DLLTOOL_MACHINE i386:x86-64)
  set(DBFMT_BITS 64)
else()
  set(DBFMT_MSVC_DEF ${CMAKE_CURRENT_SOURCE_DIR}/table/dbfmt-msvc-x86.def)
  set(DBFMT_DLLTOOL_MACHINE i386)
  set(DBFMT_BITS 32)
endif()
set(DBFMT_GNU_DEF ${CMAKE_CURRENT_SOURCE_DIR}/table/dbfmt.def)
set(DBFMT_MSVC_IMPLIB ${CMAKE_CURRENT_BINARY_DIR}/dbfmt.lib)

add_custom_command(OUTPUT ${DBFMT_MSVC_IMPLIB}
  COMMAND ${CMAKE_COMMAND} -DGNU_DEF=${DBFMT_GNU_DEF} -DMSVC_DEF=${DBFMT_MSVC_DEF} -DBITS=${DBFMT_BITS}
          -DCXXFILT=${DBFMT_CXXFILT} -DUNDNAME=${DBFMT_LLVM_UNDNAME}
          -P ${PROJECT_SOURCE_DIR}/cmake/check-import-names.cmake
  COMMAND ${DBFMT_LLVM_DLLTOOL} -m ${DBFMT_DLLTOOL_MACHINE} -d ${DBFMT_MSVC_DEF} -l ${DBFMT_MSVC_IMPLIB}
  DEPENDS ${DBFMT_GNU_DEF} ${DBFMT_MSVC_DEF} ${PROJECT_SOURCE_DIR}/cmake/check-import-names.cmake
  COMMENT "dbfmt.lib: Microsoft-decorated names of ${DBFMT_MSVC_DEF} bound to numbers"
  VERBATIM)
add_custom_target(dbfmt_msvc_import_library ALL DEPENDS ${DBFMT_MSVC_IMPLIB})
# Built with the DLL: a build of target dbfmt alone brings dbfmt.lib too.
add_dependencies(dbfmt dbfmt_msvc_import_library)
install(FILES ${DBFMT_MSVC_IMPLIB} DESTINATION ${CMAKE_INSTALL_LIBDIR})
