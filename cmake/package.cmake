# cmake --install build/<preset> --prefix P: the library, its public headers
# and, in a host build, the host's Windows API and start-up, as the package
# win32support (find_package(win32support CONFIG)); and tracelog, the reader
# of the log.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)
set(package_dir "${CMAKE_INSTALL_LIBDIR}/cmake/win32support")
set(header_dir "${CMAKE_INSTALL_INCLUDEDIR}/win32support")

# Names that say whose they are, once installed beside other libraries.
set_target_properties(support PROPERTIES OUTPUT_NAME win32support)
install(TARGETS support EXPORT win32supportTargets
        FILE_SET HEADERS DESTINATION "${header_dir}")
if(TARGET platform)
  set_target_properties(platform PROPERTIES OUTPUT_NAME win32support_platform)
  set_target_properties(platform_main PROPERTIES OUTPUT_NAME win32support_platform_main)
  # Apart from the library's headers: this <windows.h> is for host builds only.
  install(TARGETS platform platform_main EXPORT win32supportTargets
          FILE_SET HEADERS DESTINATION "${header_dir}/platform")
endif()
install(TARGETS tracelog RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(EXPORT win32supportTargets NAMESPACE win32support:: DESTINATION "${package_dir}")

set(WIN32SUPPORT_FOR_WINDOWS ${WIN32})
configure_file(cmake/win32supportConfig.cmake.in win32supportConfig.cmake @ONLY)
write_basic_package_version_file(win32supportConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion)
install(FILES "${CMAKE_CURRENT_BINARY_DIR}/win32supportConfig.cmake"
              "${CMAKE_CURRENT_BINARY_DIR}/win32supportConfigVersion.cmake"
              cmake/srcpath.cmake
        DESTINATION "${package_dir}")
