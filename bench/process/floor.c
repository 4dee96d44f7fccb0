/* The floor of process start-up: a statically linked C program that does
   nothing but exit. What it costs is the kernel's fork, exec and exit and
   the C library's start-up before main, which every C or C++ program pays. */
int main(void) { return 0; }
