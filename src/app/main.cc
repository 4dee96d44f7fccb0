#include "app/program_frame.h"

int main() { intersect::RunProgram(); }
