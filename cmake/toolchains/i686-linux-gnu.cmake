# Cross-builds for 32-bit x86 Linux with Debian's cross compiler (package
# g++-i686-linux-gnu); the i386 libraries of the tests (libmpfr-dev:i386,
# libgmp-dev:i386, libgtest-dev:i386) live under /usr/lib/i386-linux-gnu, and
# the programs run under qemu-i386 where the kernel runs no 32-bit programs
# (scripts/deps/i686.txt). The presets i686 (the x87 arithmetic) and
# i686-soft (the software one) of CMakePresets.json build with it:
#   cmake --preset i686 && cmake --build --preset i686
set(INTERSECT_CROSS_PROCESSOR i686)
set(INTERSECT_CROSS_TRIPLET i686-linux-gnu)
# Debian names the i386 multiarch directories after i386, not the compiler's
# i686.
set(INTERSECT_CROSS_MULTIARCH i386-linux-gnu)
set(INTERSECT_CROSS_QEMU qemu-i386)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
