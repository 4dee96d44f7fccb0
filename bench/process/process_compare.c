/* Runs whole processes side by side and reports their wall time and peak
   resident memory.

   process_compare ROUNDS INPUT NAME=PROGRAM NAME=PROGRAM...

   Each round runs every program once, in an order that changes from round
   to round (see RunAt), so that a drift of the machine falls on all of them
   alike; a few rounds before the counted ones warm the page cache. Each
   run gets INPUT on a pipe as standard input and a pipe as standard output,
   which is read to its end. The wall time runs from before the fork to the
   return of wait4.

   The peak resident memory is measured in runs of its own, after the timed
   ones: each program is stopped by ptrace just before it exits, and its
   VmHWM is read from /proc/PID/status, which the kernel sums exactly. The
   child's ru_maxrss, printed beside it, is no measure to compare by: the
   kernel keeps the counts of resident pages per processor and takes the
   peak from their central sum, which lags by what each processor holds
   back (up to 31 pages of each kind on a machine of a few processors). On
   an AMD EPYC with Linux 6.18 it reported 548 KiB for the floor, whose
   VmHWM at exit is 704 KiB, and 532 KiB for a program that had mapped as
   much; which programs come out ahead depends on where the batches fall.

   The fork is a real one, not a vfork: the kernel counts the pages a child
   still shares with its parent before exec. This runner is linked
   statically and keeps its samples in memory that no child inherits, so
   that share stays far below what any program uses after exec. */
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

enum {
  kMaxPrograms = 8,
  kMaxRounds = 100000,
  kWarmupRounds = 20,
  kPeakRuns = 9,
  kInputCapacity = 60000
};

struct Program {
  const char* name;
  const char* path;
  double* wallMicroseconds;
  long* maxrssKilobytes;
  long* minorFaults;
  long highWaterKilobytes[kPeakRuns];
  long outputBytes;
};

struct Input {
  char bytes[kInputCapacity];
  size_t size;
};

static double Now(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
}

static void Fail(const char* what) {
  perror(what);
  exit(2);
}

static void ReadInput(const char* path, struct Input* input) {
  const int fd = open(path, O_RDONLY);
  if (fd < 0) Fail(path);
  const ssize_t size = read(fd, input->bytes, sizeof input->bytes);
  if (size < 0) Fail(path);
  input->size = (size_t)size;
  close(fd);
}

/* The input fits in the pipe's buffer, so it is written before the child
   starts and the child never waits for it. */
static int InputPipe(const struct Input* input) {
  int fds[2];
  if (pipe(fds) != 0) Fail("pipe");
  if (write(fds[1], input->bytes, input->size) != (ssize_t)input->size) Fail("write");
  close(fds[1]);
  return fds[0];
}

static void StartChild(const char* path, int in, int out[2]) {
  dup2(in, STDIN_FILENO);
  dup2(out[1], STDOUT_FILENO);
  close(in);
  close(out[0]);
  close(out[1]);
  char* const argv[] = {(char*)path, NULL};
  execv(path, argv);
  _exit(127);
}

static long Drain(int fd) {
  char block[4096];
  long total = 0;
  for (;;) {
    const ssize_t n = read(fd, block, sizeof block);
    if (n > 0)
      total += n;
    else if (n == 0 || errno != EINTR)
      return total;
  }
}

/* Which program runs k-th in a round: the order turns by one place every
   two rounds and runs backwards in every other round, so that each program
   takes each place equally often; of up to three programs, each also
   follows each of the others equally often, as every order comes up. A run
   costs more in some places than in others (with three programs, the one
   always in the middle measured 4 % slower than the same program at the
   ends). */
static int RunAt(int round, int k, int count) {
  const int turn = (round + kWarmupRounds) / 2 % count;
  const int place = (round & 1) ? count - 1 - k : k;
  return (place + turn) % count;
}

/* Runs the program once; a round below 0 is a warm-up and is not kept. */
static void RunOnce(struct Program* program, const struct Input* input, int round) {
  int out[2];
  const int in = InputPipe(input);
  if (pipe(out) != 0) Fail("pipe");
  const double start = Now();
  const pid_t pid = fork();
  if (pid < 0) Fail("fork");
  if (pid == 0) StartChild(program->path, in, out);
  close(in);
  close(out[1]);
  const long bytes = Drain(out[0]);
  int status;
  struct rusage usage;
  if (wait4(pid, &status, 0, &usage) != pid) Fail("wait4");
  const double end = Now();
  close(out[0]);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    fprintf(stderr, "%s ended with status %d\n", program->path, status);
    exit(2);
  }
  program->outputBytes = bytes;
  if (round < 0) return;
  program->wallMicroseconds[round] = end - start;
  program->maxrssKilobytes[round] = usage.ru_maxrss;
  program->minorFaults[round] = usage.ru_minflt;
}

/* VmHWM of a stopped child, in KiB; -1 where the line is missing. */
static long HighWater(pid_t pid) {
  char path[64];
  snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
  FILE* status = fopen(path, "r");
  if (status == NULL) Fail(path);
  char line[256];
  long kilobytes = -1;
  while (fgets(line, sizeof line, status) != NULL) {
    if (strncmp(line, "VmHWM:", 6) == 0) kilobytes = strtol(line + 6, NULL, 10);
  }
  fclose(status);
  return kilobytes;
}

/* Runs the program once under ptrace and reads its VmHWM when it is about to
   exit; standard output goes to /dev/null, so that a stopped child never
   waits on a full pipe. */
static long PeakAtExit(const struct Program* program, const struct Input* input) {
  const int in = InputPipe(input);
  int out[2];
  out[1] = open("/dev/null", O_WRONLY);
  out[0] = open("/dev/null", O_RDONLY);
  if (out[0] < 0 || out[1] < 0) Fail("/dev/null");
  const pid_t pid = fork();
  if (pid < 0) Fail("fork");
  if (pid == 0) {
    if (ptrace(PTRACE_TRACEME, 0, NULL, NULL) != 0) _exit(126);
    StartChild(program->path, in, out);
  }
  close(in);
  close(out[0]);
  close(out[1]);
  long kilobytes = -1;
  int status;
  if (waitpid(pid, &status, 0) != pid) Fail("waitpid"); /* stopped at exec */
  if (ptrace(PTRACE_SETOPTIONS, pid, NULL, (void*)PTRACE_O_TRACEEXIT) != 0) Fail("ptrace");
  int signal = 0;
  for (;;) {
    if (ptrace(PTRACE_CONT, pid, NULL, (void*)(long)signal) != 0) Fail("ptrace");
    if (waitpid(pid, &status, 0) != pid) Fail("waitpid");
    if (WIFEXITED(status) || WIFSIGNALED(status)) break;
    signal = 0;
    if (status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8)))
      kilobytes = HighWater(pid);
    else if (WSTOPSIG(status) != SIGTRAP)
      signal = WSTOPSIG(status); /* passed on */
  }
  if (kilobytes < 0) {
    fprintf(stderr, "%s: no VmHWM at exit\n", program->path);
    exit(2);
  }
  return kilobytes;
}

static int CompareDoubles(const void* a, const void* b) {
  const double x = *(const double*)a, y = *(const double*)b;
  return (x > y) - (x < y);
}

static int CompareLongs(const void* a, const void* b) {
  const long x = *(const long*)a, y = *(const long*)b;
  return (x > y) - (x < y);
}

/* Both sort the values in place. */
static double MedianOfDoubles(double* values, int count) {
  qsort(values, (size_t)count, sizeof *values, CompareDoubles);
  return count % 2 ? values[count / 2] : (values[count / 2 - 1] + values[count / 2]) / 2;
}

static long MedianOfLongs(long* values, int count) {
  qsort(values, (size_t)count, sizeof *values, CompareLongs);
  return values[count / 2];
}

/* Memory for samples that a forked child does not get a copy of. */
static void* SampleMemory(size_t size) {
  void* memory = mmap(NULL, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED || madvise(memory, size, MADV_DONTFORK) != 0) Fail("mmap");
  return memory;
}

static void ParseProgram(const char* argument, struct Program* program, int rounds) {
  const char* equals = strchr(argument, '=');
  if (equals == NULL) {
    fprintf(stderr, "expected NAME=PROGRAM, got %s\n", argument);
    exit(2);
  }
  program->name = strndup(argument, (size_t)(equals - argument));
  program->path = equals + 1;
  program->wallMicroseconds = SampleMemory((size_t)rounds * sizeof(double));
  program->maxrssKilobytes = SampleMemory((size_t)rounds * sizeof(long));
  program->minorFaults = SampleMemory((size_t)rounds * sizeof(long));
}

struct Summary {
  double wall;
  double fastest;
  long peak;
  long maxrss;
  long faults;
};

static struct Summary Summarise(struct Program* program, int rounds) {
  struct Summary summary;
  summary.wall = MedianOfDoubles(program->wallMicroseconds, rounds);
  summary.fastest = program->wallMicroseconds[0]; /* sorted by now */
  summary.peak = MedianOfLongs(program->highWaterKilobytes, kPeakRuns);
  summary.maxrss = MedianOfLongs(program->maxrssKilobytes, rounds);
  summary.faults = MedianOfLongs(program->minorFaults, rounds);
  return summary;
}

int main(int argc, char** argv) {
  if (argc < 5) {
    fprintf(stderr, "usage: %s ROUNDS INPUT NAME=PROGRAM NAME=PROGRAM...\n", argv[0]);
    return 2;
  }
  const int rounds = atoi(argv[1]);
  const int count = argc - 3;
  if (rounds < 1 || rounds > kMaxRounds || count > kMaxPrograms) {
    fprintf(stderr, "1 to %d rounds and at most %d programs\n", kMaxRounds, kMaxPrograms);
    return 2;
  }
  static struct Input input;
  ReadInput(argv[2], &input);
  struct Program programs[kMaxPrograms];
  for (int i = 0; i < count; ++i) ParseProgram(argv[3 + i], &programs[i], rounds);

  for (int round = -kWarmupRounds; round < rounds; ++round) {
    for (int k = 0; k < count; ++k) RunOnce(&programs[RunAt(round, k, count)], &input, round);
  }

  for (int run = 0; run < kPeakRuns; ++run) {
    for (int i = 0; i < count; ++i) {
      programs[i].highWaterKilobytes[run] = PeakAtExit(&programs[i], &input);
    }
  }

  struct Summary summaries[kMaxPrograms];
  printf("%-12s %12s %12s %12s %14s %12s %14s\n", "program", "median us", "fastest us", "VmHWM KiB",
         "ru_maxrss KiB", "minor faults", "output bytes");
  for (int i = 0; i < count; ++i) {
    summaries[i] = Summarise(&programs[i], rounds);
    printf("%-12s %12.1f %12.1f %12ld %14ld %12ld %14ld\n", programs[i].name, summaries[i].wall,
           summaries[i].fastest, summaries[i].peak, summaries[i].maxrss, summaries[i].faults,
           programs[i].outputBytes);
  }
  for (int i = 1; i < count; ++i) {
    printf(
        "%s / %s: wall time %.3f (medians of %d alternating runs), peak resident memory %.3f"
        " (VmHWM at exit, median of %d runs)\n",
        programs[i].name, programs[0].name, summaries[i].wall / summaries[0].wall, rounds,
        (double)summaries[i].peak / (double)summaries[0].peak, kPeakRuns);
  }
  return 0;
}
