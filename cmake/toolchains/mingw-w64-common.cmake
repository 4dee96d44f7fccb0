# What both mingw-w64 toolchains share; included by the per-processor files,
# which set INTERSECT_MINGW_TRIPLET first.
set(CMAKE_C_COMPILER ${INTERSECT_MINGW_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${INTERSECT_MINGW_TRIPLET}-g++)
set(CMAKE_RC_COMPILER ${INTERSECT_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${INTERSECT_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# One self-contained intersect.exe: the C++ and GCC run-time libraries are
# linked in, so the program needs no DLL beside it, on Windows or under wine.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# The unit tests are built for Linux; the Windows program is tested from
# there, end to end, under wine.
set(INTERSECT_TESTS OFF CACHE BOOL "Build the tests")
