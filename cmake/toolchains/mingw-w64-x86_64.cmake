# Cross-builds the Windows x64 program with Debian's mingw-w64 (package
# g++-mingw-w64-x86-64), as the preset win64 of CMakePresets.json does:
#   cmake --preset win64 && cmake --build --preset win64
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(INTERSECT_MINGW_TRIPLET x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
