/*
 * Enters RunProgram, which never returns, so main yields no exit code.
 */
#include "app/program.h"

int main() { intersect::RunProgram(); }
