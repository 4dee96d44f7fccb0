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
# Each label with the names of the cases it goes to, as a pattern.
set(rules
  e2e "^([^/]+/)?Program"
  terminal "^ProgramTerminal\\."
  fp-trap "^([^/]+/)?ProgramTrap|^IntersectionTest\\.StoredCosineBeyondMinusOneTraps$|^PowerOfTenTest\\.ResultBeyondTheExtendedRangeTraps$|^TrapDeliveryTest\\.(ADivisionByZeroTrapsAtItsPlaceEveryTime|ARegisterStackOverflowIsAStackCheck|AnX87TrapOutsideAnyBodyEndsTheProcessBySigfpe)$"
  odd-streams "^Cases/ProgramDeviceFault\\.ReportsTheErrorNumber/(StandardInputClosed|StandardOutputClosed|DirectoryAsInput)$"
  late-trap "^IntersectionTest\\.StoredCosineBeyondMinusOneTraps$"
  stack-fault "^TrapDeliveryTest\\.ARegisterStackOverflowIsAStackCheck$"
)
foreach(name IN LISTS intersect_tests_TESTS)
  set(labels "")
  set(rest ${rules})
  while(rest)
    list(POP_FRONT rest label pattern)
    if(name MATCHES "${pattern}")
      list(APPEND labels ${label})
    endif()
  endwhile()
  if(labels)
    set_tests_properties("${name}" PROPERTIES LABELS "${labels}")
  endif()
endforeach()
