# The labels of intersect_tests' cases, by which the checks choose them
# (ctest -L LABEL, -LE LABEL; for a run of the binary itself, where no ctest
# runs, scripts/lib/check.sh turns a choice into a --gtest_filter). A case
# gets its labels by the name of its suite, never by its own, so that a case
# renamed or added keeps what its suite says of it; a case whose suite no
# label names is a unit test. The suites by what their cases need:
#   e2e          Program*: the real program, started as a user starts it
#   terminal     ProgramTerminal*: the same, in a pseudo-terminal
#   fp-trap      ProgramTrap*, *TrapTest: takes a floating-point trap, on an
#                x87 build the unit's own, which qemu's user mode and
#                valgrind never deliver
#   odd-streams  ProgramOddStream*: a standard stream closed, or a directory
#                for input, which a host may settle before the program runs
#                (Node's WASI does)
#   late-trap    *LateTrapTest: pins an x87 trap before the instruction after
#                the one that raised it, where a processor takes it
#   stack-fault  *StackFaultTrapTest: overflows the x87's register stack,
#                which a processor flags
# A case that takes a trap of the unit outside the suites of fp-trap fails
# in its own binary (tests/trap_label_guard.cc, which reads that label's
# pattern from here when the build is configured).
#
# Each label with the pattern of its suites' names: a regular expression on
# the whole name of the suite, without the prefix of its instantiation
# ("Cases/" in "Cases/ProgramTrapInComputation.ReportsAfterTheLastPrompt/
# AEqualsB").
# The suites of fp-trap, named for the guard too.
set(intersect_trap_suites "ProgramTrap.*|.*TrapTest")
set(intersect_test_labels
  e2e "Program.*"
  terminal "ProgramTerminal.*"
  fp-trap "${intersect_trap_suites}"
  odd-streams "ProgramOddStream.*"
  late-trap ".*LateTrapTest"
  stack-fault ".*StackFaultTrapTest"
)

# ctest reads this file after the cases that the build discovered, whose
# names are in intersect_tests_TESTS; the configuration reads it for the
# table alone.
if(NOT DEFINED intersect_tests_TESTS)
  return()
endif()
foreach(name IN LISTS intersect_tests_TESTS)
  string(REGEX REPLACE "^([^/.]+/)?([^/.]+)[.].*$" "\\2" suite "${name}")
  set(labels "")
  set(rest ${intersect_test_labels})
  while(rest)
    list(POP_FRONT rest label pattern)
    if(suite MATCHES "^(${pattern})$")
      list(APPEND labels ${label})
    endif()
  endwhile()
  if(labels)
    set_tests_properties("${name}" PROPERTIES LABELS "${labels}")
  endif()
endforeach()
