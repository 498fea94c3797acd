# Every record names its source file by the path from the repository root,
# with backslashes ("src\log.cpp"). The build hands each translation unit its
# own path as the string macro SOURCE_PATH, so no source spells it out.
set(RECORDED_PATH_ROOT "${CMAKE_CURRENT_LIST_DIR}/.." CACHE INTERNAL "")
cmake_path(NORMAL_PATH RECORDED_PATH_ROOT)

function(record_source_paths target)
  get_target_property(sources ${target} SOURCES)
  get_target_property(dir ${target} SOURCE_DIR)
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "\\.(c|cc|cpp)$")
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${dir}" NORMALIZE OUTPUT_VARIABLE absolute)
    file(RELATIVE_PATH relative "${RECORDED_PATH_ROOT}" "${absolute}")
    string(REPLACE "/" "\\\\" relative "${relative}")
    set_property(SOURCE "${absolute}" TARGET_DIRECTORY ${target}
                 APPEND PROPERTY COMPILE_DEFINITIONS "SOURCE_PATH=\"${relative}\"")
  endforeach()
endfunction()
