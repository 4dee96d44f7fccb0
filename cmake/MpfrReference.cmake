# MPFR, the oracle of the software fpatan, fsin and fcos: the library
# mpfr_reference (tests/arithmetic/mpfr_reference.cc) for the arithmetic
# tests and for the fuzz target of the software arithmetic. The program has
# no need of it. Included by tests/arithmetic and by fuzz, which a build may
# both have: the library is defined once, by the first. Where MPFR or GMP is
# missing, no library is defined, and each includer decides what it leaves
# out.
if(TARGET mpfr_reference)
  return()
endif()
# A static program needs the archives; find_library would prefer the shared
# objects.
if(INTERSECT_STATIC AND NOT WIN32)
  find_library(MPFR_LIBRARY NAMES libmpfr.a mpfr)
  find_library(GMP_LIBRARY NAMES libgmp.a gmp)
else()
  find_library(MPFR_LIBRARY NAMES mpfr)
  find_library(GMP_LIBRARY NAMES gmp)
endif()
find_path(MPFR_INCLUDE_DIR mpfr.h)
if(NOT (MPFR_LIBRARY AND GMP_LIBRARY AND MPFR_INCLUDE_DIR))
  return()
endif()
add_library(mpfr_reference STATIC ${PROJECT_SOURCE_DIR}/tests/arithmetic/mpfr_reference.cc)
target_include_directories(mpfr_reference PRIVATE ${MPFR_INCLUDE_DIR})
target_link_libraries(mpfr_reference PUBLIC intersect_soft_arithmetic ${MPFR_LIBRARY} ${GMP_LIBRARY})
