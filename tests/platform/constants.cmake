# Writes the object-like #define lines of the host headers (HEADERS, a list)
# into OUTPUT as rows for the Windows test that checks them against the
# toolchain's headers: ALIAS(name, other) where the value is the name of a
# function or of a function-like macro, CONSTANT(name, value) for any other
# value (a constant named after another one included). Empty and function-like
# macros (WINAPI, TEXT(x)), attributes (DECLSPEC_NORETURN), initialisers
# (SRWLOCK_INIT) and the host's own names (HOST_*) are left out.
cmake_minimum_required(VERSION 3.25)
set(rows "")
set(constants "")
foreach(header IN LISTS HEADERS)
  file(STRINGS "${header}" lines REGEX "^#define [A-Za-z_][A-Za-z0-9_]*[ \t]+[^ \t]")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "[ \t]*//.*$" "" line "${line}")
    string(REGEX MATCH "^#define ([A-Za-z_][A-Za-z0-9_]*)[ \t]+(.*[^ \t])" _ "${line}")
    set(name "${CMAKE_MATCH_1}")
    set(value "${CMAKE_MATCH_2}")
    if(name STREQUAL "" OR value STREQUAL "" OR value MATCHES "^(__attribute__|{)" OR name MATCHES "^HOST_")
      continue()
    endif()
    list(APPEND constants "${name}")
    if(value MATCHES "^[A-Za-z_][A-Za-z0-9_]*$" AND NOT value IN_LIST constants)
      string(APPEND rows "ALIAS(${name}, ${value})\n")
    else()
      string(APPEND rows "CONSTANT(${name}, ${value})\n")
    endif()
  endforeach()
endforeach()
file(WRITE "${OUTPUT}.tmp" "${rows}")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
