# Cross toolchain: 32-bit Windows through Clang, on MinGW-w64's run-time and
# headers and GCC's C++ library, linked as the GCC build is. Clang does not
# find GCC's folder by itself: Debian names it "12-posix", which Clang does not
# take for a version.
set(CMAKE_SYSTEM_PROCESSOR i686)
include(${CMAKE_CURRENT_LIST_DIR}/mingw.cmake)
set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_C_COMPILER_TARGET ${triple})
set(CMAKE_CXX_COMPILER_TARGET ${triple})
set(CMAKE_SYSROOT /usr/${triple})  # keeps the host's /usr/include off the path
file(GLOB gcc /usr/lib/gcc/${triple}/*-posix)
list(GET gcc 0 gcc)
set(CMAKE_CXX_FLAGS_INIT
    "-isystem ${gcc}/include/c++ -isystem ${gcc}/include/c++/${triple} -isystem ${gcc}/include/c++/backward")
# The posix thread variant's C++ library needs winpthreads, as GCC links it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -pthread -L${gcc}")
# GNU binutils as with GCC: the linker (Clang picks ${triple}-ld) and objdump.
set(CMAKE_OBJDUMP /usr/bin/${triple}-objdump)
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_CURRENT_LIST_DIR}/quiet-typeinfo-names)
