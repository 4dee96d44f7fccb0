# Cross-builds for 64-bit ARM Linux with Debian's cross compiler (package
# g++-aarch64-linux-gnu); the arm64 libraries of the tests (libmpfr-dev:arm64,
# libgmp-dev:arm64, libgtest-dev:arm64) live under /usr/lib/aarch64-linux-gnu
# and the programs run here under qemu-user (scripts/deps/arm64.txt). The
# preset arm64 of CMakePresets.json builds with it:
#   cmake --preset arm64 && cmake --build --preset arm64
set(INTERSECT_CROSS_PROCESSOR aarch64)
set(INTERSECT_CROSS_TRIPLET aarch64-linux-gnu)
set(INTERSECT_CROSS_MULTIARCH aarch64-linux-gnu)
set(INTERSECT_CROSS_QEMU qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
