# Every record names its source file by the path from the repository root,
# with backslashes ("src\log.cpp"). The build hands each translation unit its
# own path as the string macro SOURCE_PATH, so no source spells it out.
set(RECORDED_PATH_ROOT "${CMAKE_CURRENT_LIST_DIR}/.." CACHE INTERNAL "")
cmake_path(NORMAL_PATH RECORDED_PATH_ROOT)

# record_source_paths(target [ROOT dir]): paths from this repository's root,
# or from ROOT (a program of your own records paths from your own root).
function(record_source_paths target)
  cmake_parse_arguments(PARSE_ARGV 1 RECORD "" "ROOT" "")
  if(NOT RECORD_ROOT)
    set(RECORD_ROOT "${RECORDED_PATH_ROOT}")
  endif()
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
