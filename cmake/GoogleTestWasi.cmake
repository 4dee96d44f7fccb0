# GoogleTest for the test modules of the WebAssembly build: Debian ships its
# sources (package googletest) but no build for wasm32, so it is built here
# from /usr/src/googletest. WASI has no threads, and the module no C++
# exceptions (Debian's libc++abi for wasm32 has none); GoogleTest knows how
# to do without both. Sets GTest_FOUND and the targets GTest::gtest and
# GTest::gtest_main, as find_package(GTest) does elsewhere.
set(INTERSECT_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH
  "GoogleTest's sources, built for the WebAssembly test modules")
if(NOT EXISTS ${INTERSECT_GOOGLETEST_SOURCE}/googletest/CMakeLists.txt)
  set(GTest_FOUND FALSE)
  return()
endif()
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
add_subdirectory(${INTERSECT_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
# No output redirection (WASI has no dup), and none of the death tests, which
# need a new process.
target_compile_definitions(gtest PUBLIC GTEST_HAS_STREAM_REDIRECTION=0 GTEST_HAS_DEATH_TEST=0)
# GoogleTest asks for exceptions in its own build; WASI's libc++abi has none.
foreach(library gtest gtest_main)
  target_compile_options(${library} PRIVATE -fno-exceptions -w)
endforeach()
set(GTest_FOUND TRUE)
