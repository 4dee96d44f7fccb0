# Cross-builds the Windows x86 (32-bit) program with Debian's mingw-w64
# (package g++-mingw-w64-i686), as the preset win32 of CMakePresets.json does:
#   cmake --preset win32 && cmake --build --preset win32
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(INTERSECT_MINGW_TRIPLET i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
