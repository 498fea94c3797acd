# cmake --install build/<preset> --prefix P: the library, its public headers
# and, in a host build, the host's Windows API and start-up, as the package
# win32support (find_package(win32support CONFIG)); the toolchain files; and
# tracelog, the reader of the log.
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

# The version file passes over a package of another kind of target (the host
# or Windows, 32-bit or 64-bit), saying so in its own words.
if(WIN32)
  set(WIN32SUPPORT_KIND "Windows")
else()
  set(WIN32SUPPORT_KIND "the host")
endif()
math(EXPR pointer_bits "8 * ${CMAKE_SIZEOF_VOID_P}")
string(APPEND WIN32SUPPORT_KIND ", ${pointer_bits}-bit")
configure_file(cmake/win32supportConfig.cmake.in win32supportConfig.cmake @ONLY)
write_basic_package_version_file(win32supportVersionNumber.cmake
                                 COMPATIBILITY SameMajorVersion ARCH_INDEPENDENT)
configure_file(cmake/win32supportConfigVersion.cmake.in win32supportConfigVersion.cmake @ONLY)
install(FILES "${CMAKE_CURRENT_BINARY_DIR}/win32supportConfig.cmake"
              "${CMAKE_CURRENT_BINARY_DIR}/win32supportConfigVersion.cmake"
              "${CMAKE_CURRENT_BINARY_DIR}/win32supportVersionNumber.cmake"
              cmake/srcpath.cmake
        DESTINATION "${package_dir}")

# The toolchain files, so that a program can be cross-built for Windows with
# the installed package alone.
install(FILES cmake/mingw.cmake cmake/mingw-i686.cmake cmake/mingw-x86_64.cmake
              cmake/clang-i686-mingw.cmake
        DESTINATION "${package_dir}/toolchains")
install(PROGRAMS cmake/quiet-typeinfo-names DESTINATION "${package_dir}/toolchains")
