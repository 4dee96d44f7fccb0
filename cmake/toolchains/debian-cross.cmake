# What the Debian cross toolchain files share. Before including this file
# they set:
#   INTERSECT_CROSS_PROCESSOR  CMake's name of the processor (aarch64, i686)
#   INTERSECT_CROSS_TRIPLET    the compiler's prefix and the cross C library's
#                              directory under /usr (aarch64-linux-gnu)
#   INTERSECT_CROSS_MULTIARCH  Debian's multiarch directory of the target's
#                              packages (aarch64-linux-gnu, i386-linux-gnu)
#   INTERSECT_CROSS_QEMU       the qemu-user program that runs its programs
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${INTERSECT_CROSS_PROCESSOR})
set(CMAKE_LIBRARY_ARCHITECTURE ${INTERSECT_CROSS_MULTIARCH})
set(CMAKE_C_COMPILER ${INTERSECT_CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${INTERSECT_CROSS_TRIPLET}-g++)

# The cross C library is in /usr/<triplet>; the target's packages of
# Debian's multiarch put headers in /usr/include (shared, or under
# /usr/include/<multiarch>, which the cross compiler searches) and libraries
# and CMake package files in /usr/lib/<multiarch>, found through
# CMAKE_LIBRARY_ARCHITECTURE.
set(CMAKE_FIND_ROOT_PATH /usr/${INTERSECT_CROSS_TRIPLET} /usr)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# /usr/lib/x86_64-linux-gnu must never answer: only the target's directory.
set(CMAKE_IGNORE_PATH /usr/lib/x86_64-linux-gnu /usr/lib/x86_64-linux-gnu/cmake)

# Static programs: they run under qemu-user without a sysroot (-L), and the
# tests carry MPFR and GMP, their oracle, inside.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_CROSSCOMPILING_EMULATOR ${INTERSECT_CROSS_QEMU} -L /usr/${INTERSECT_CROSS_TRIPLET})
