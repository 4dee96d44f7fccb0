# Cross-builds for 32-bit x86 Linux with Debian's cross compiler (package
# g++-i686-linux-gnu); the i386 libraries (libmpfr-dev:i386, libgmp-dev:i386,
# libgtest-dev:i386) live under /usr/lib/i386-linux-gnu, and the programs run
# under qemu-i386 where the kernel runs no 32-bit programs
# (scripts/deps/i686.txt). Either arithmetic:
#   cmake -S . -B build-i686 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/i686-linux-gnu.cmake
#   cmake -S . -B build-i686-soft -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/i686-linux-gnu.cmake \
#     -DINTERSECT_ARITHMETIC=soft
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
# Debian names the i386 multiarch directories after i386, not the compiler's
# i686.
set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)
set(CMAKE_C_COMPILER i686-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER i686-linux-gnu-g++)

# The cross C library is in /usr/i686-linux-gnu; the i386 packages put
# headers in /usr/include (shared, or under /usr/include/i386-linux-gnu,
# which the cross compiler searches) and libraries and CMake package files
# in /usr/lib/i386-linux-gnu, found through CMAKE_LIBRARY_ARCHITECTURE.
set(CMAKE_FIND_ROOT_PATH /usr/i686-linux-gnu /usr)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# /usr/lib/x86_64-linux-gnu must never answer: only the i386 directory.
set(CMAKE_IGNORE_PATH /usr/lib/x86_64-linux-gnu /usr/lib/x86_64-linux-gnu/cmake)

# Static programs: they run under qemu-i386 without a sysroot (-L), and
# carry MPFR and GMP inside.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-i386 -L /usr/i686-linux-gnu)
