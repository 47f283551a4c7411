# Checks that an export definition file of Microsoft-decorated names binds
# every entry point to the same number as the library's own dbfmt.def, by
# demangling both: each number must name the same member in both files,
# and on 32-bit Windows with the convention that Microsoft's compiler gives
# it (__thiscall, or __cdecl for a member that takes a list).
#   cmake -DGNU_DEF=dbfmt.def -DMSVC_DEF=dbfmt-msvc-x86.def -DBITS=32
#         -DCXXFILT=c++filt -DUNDNAME=llvm-undname -P check-import-names.cmake
cmake_minimum_required(VERSION 3.16)

foreach(var GNU_DEF MSVC_DEF BITS CXXFILT UNDNAME)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "check-import-names: ${var} not given")
  endif()
endforeach()

# Reads the EXPORTS lines of a .def file into <prefix>_NUMBERS (in file
# order) and <prefix>_NAME_<number>.  Every line must be
# "name[=internal] @number NONAME".
function(read_exports file prefix)
  file(STRINGS "${file}" lines)
  set(in_exports FALSE)
  set(numbers)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE ";.*" "" line "${line}")
    string(STRIP "${line}" line)
    if(line STREQUAL "")
      continue()
    elseif(line STREQUAL "EXPORTS")
      set(in_exports TRUE)
    elseif(in_exports)
      if(NOT line MATCHES "^([^ \t=]+)([ \t]*=[ \t]*[^ \t]+)?[ \t]+@([0-9]+)[ \t]+NONAME$")
        message(FATAL_ERROR "${file}: not 'name @number NONAME': ${line}")
      endif()
      set(number ${CMAKE_MATCH_3})
      if(number IN_LIST numbers)
        message(FATAL_ERROR "${file}: number ${number} given twice")
      endif()
      list(APPEND numbers ${number})
      set(${prefix}_NAME_${number} "${CMAKE_MATCH_1}" PARENT_SCOPE)
    endif()
  endforeach()
  set(${prefix}_NUMBERS ${numbers} PARENT_SCOPE)
endfunction()

read_exports("${GNU_DEF}" GNU)
read_exports("${MSVC_DEF}" MSVC)
if(NOT GNU_NUMBERS STREQUAL MSVC_NUMBERS)
  message(FATAL_ERROR "${MSVC_DEF} numbers ${MSVC_NUMBERS}, ${GNU_DEF} ${GNU_NUMBERS}")
endif()

foreach(number IN LISTS GNU_NUMBERS)
  execute_process(COMMAND "${CXXFILT}" "${GNU_NAME_${number}}" OUTPUT_VARIABLE gnu
    OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
  # llvm-undname echoes the name on one line and gives its meaning on the next.
  execute_process(COMMAND "${UNDNAME}" "${MSVC_NAME_${number}}" OUTPUT_VARIABLE undname
    RESULT_VARIABLE undname_failed)
  if(failed OR undname_failed)
    message(FATAL_ERROR "cannot demangle the names of entry point ${number}")
  endif()
  string(REGEX REPLACE "^[^\n]*\n([^\n]*).*" "\\1" msvc "${undname}")
  # "public: int __thiscall DbFormatter::AddField(char, char const *)"
  if(NOT msvc MATCHES "^public: (.* )?(__cdecl|__thiscall) (.*)$")
    message(FATAL_ERROR "${MSVC_DEF}: entry point ${number} is no public member: ${msvc}")
  endif()
  set(convention ${CMAKE_MATCH_2})
  set(member "${CMAKE_MATCH_3}")
  string(REPLACE "(void)" "()" member "${member}")
  string(REPLACE " __ptr64" "" member "${member}")
  string(REPLACE " *" "*" member "${member}")
  if(NOT member STREQUAL gnu)
    message(FATAL_ERROR "entry point ${number}: ${GNU_DEF} names ${gnu}, ${MSVC_DEF} names ${member}")
  endif()
  set(expected __cdecl)
  if(BITS EQUAL 32 AND NOT member MATCHES "\\.\\.\\.\\)$")
    set(expected __thiscall)
  endif()
  if(NOT convention STREQUAL expected)
    message(FATAL_ERROR "${MSVC_DEF}: entry point ${number}, ${member}, is ${convention}; "
                        "Microsoft's compiler calls it ${expected}")
  endif()
endforeach()
