/* The floor of process start-up: a statically linked program that does
   nothing but exit. No program can start and end faster through the same
   fork, exec and wait. */
int main(void) { return 0; }
