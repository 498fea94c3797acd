# Every record names its source file by the path from the project's root,
# with backslashes ("src\log.cpp"). The build hands each translation unit its
# own path as the string macro SOURCE_PATH, so no source spells it out.
#
# record_source_paths(target [ROOT dir]): paths from ROOT, by default from the
# source directory of the nearest project() call of the caller: this tree's
# root for the library, your own root for your program, whether the library
# came in through add_subdirectory or find_package.
function(record_source_paths target)
  cmake_parse_arguments(PARSE_ARGV 1 RECORD "" "ROOT" "")
  if(NOT RECORD_ROOT)
    set(RECORD_ROOT "${PROJECT_SOURCE_DIR}")
  endif()
  cmake_path(ABSOLUTE_PATH RECORD_ROOT NORMALIZE)
  get_target_property(sources ${target} SOURCES)
  get_target_property(dir ${target} SOURCE_DIR)
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "\\.(c|cc|cpp)$")
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${dir}" NORMALIZE OUTPUT_VARIABLE absolute)
    file(RELATIVE_PATH relative "${RECORD_ROOT}" "${absolute}")
    string(REPLACE "/" "\\\\" relative "${relative}")
    set_property(SOURCE "${absolute}" TARGET_DIRECTORY ${target}
                 APPEND PROPERTY COMPILE_DEFINITIONS "SOURCE_PATH=\"${relative}\"")
  endforeach()
endfunction()
