# intersect_test_module(TARGET): what a test program needs beyond its code
# on the platform it runs on. Elsewhere nothing; under WebAssembly, where the
# test programs are modules run by the project's runner
# (tests/wasi/test_module.mjs):
#   - the module's table and stack pointer exported, for the runner calls a
#     body that may trap through the table and puts the stack pointer back
#     when it abandons one (src/platform/traps_wasi.cc);
#   - the two symbols of the stack protector, which Debian's builtins for
#     wasm32 ask for and wasi-libc does not give (tests/wasi/stack_protector.cc).
function(intersect_test_module target)
  if(WASI)
    target_link_options(${target} PRIVATE -Wl,--export-table -Wl,--export=__stack_pointer)
    target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests/wasi/stack_protector.cc)
  endif()
endfunction()
