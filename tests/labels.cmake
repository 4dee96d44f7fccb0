# The labels of intersect_tests' cases, by which the checks choose them
# (ctest -L LABEL, -LE LABEL; for a run of the binary itself, where no ctest
# runs, scripts/lib/check.sh turns a choice into a --gtest_filter). ctest
# reads this file after the cases the build discovered, whose names are in
# intersect_tests_TESTS:
#   e2e          the real program, started as a user starts it
#   terminal     the same, in a pseudo-terminal
#   fp-trap      takes a floating-point trap: on an x87 build the unit's
#                own, which qemu's user mode and valgrind never deliver
#   odd-streams  a standard stream closed, or a directory for input, which a
#                host may settle before the program runs (Node's WASI does)
#   late-trap    pins an x87 trap to the instruction after the one that
#                raised it, where a processor takes it
#   stack-fault  overflows the x87's register stack, which a processor flags
# A case without a label is a unit test.
foreach(name IN LISTS intersect_tests_TESTS)
  set(labels "")
  if(name MATCHES "^([^/]+/)?Program")
    list(APPEND labels e2e)
  endif()
  if(name MATCHES "^ProgramTerminal\\.")
    list(APPEND labels terminal)
  endif()
  if(name MATCHES "^([^/]+/)?ProgramTrap|^IntersectionTest\\.StoredCosineBeyondMinusOneTraps$|^PowerOfTenTest\\.ResultBeyondTheExtendedRangeTraps$|^TrapDeliveryTest\\.(ADivisionByZeroTrapsAtItsPlaceEveryTime|ARegisterStackOverflowIsAStackCheck|AnX87TrapOutsideAnyBodyEndsTheProcessBySigfpe)$")
    list(APPEND labels fp-trap)
  endif()
  if(name MATCHES "^Cases/ProgramDeviceFault\\.ReportsTheErrorNumber/(StandardInputClosed|StandardOutputClosed|DirectoryAsInput)$")
    list(APPEND labels odd-streams)
  endif()
  if(name STREQUAL "IntersectionTest.StoredCosineBeyondMinusOneTraps")
    list(APPEND labels late-trap)
  endif()
  if(name STREQUAL "TrapDeliveryTest.ARegisterStackOverflowIsAStackCheck")
    list(APPEND labels stack-fault)
  endif()
  if(labels)
    set_tests_properties("${name}" PROPERTIES LABELS "${labels}")
  endif()
endforeach()
