#include "tests/footprint/recording_hooks.h"

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <sys/syscall.h>
#include <unistd.h>

namespace intersect::footprint {
namespace {

// The pipe end that records go to; -1 while nothing is recorded.
int recordFd = -1;

enum RecordKind : char { kAllocation = 'A', kWrite = 'W' };

struct RecordHeader {
  char kind;
  std::uint32_t size;  // bytes of the write that follow, 0 for an allocation
};

}  // namespace

void StartRecording(int fd) { recordFd = fd; }

Recording ReadRecording(int fd) {
  Recording recording;
  RecordHeader header;
  while (read(fd, &header, sizeof header) == static_cast<ssize_t>(sizeof header)) {
    if (header.kind == kAllocation) {
      ++recording.allocations;
      continue;
    }
    std::string bytes(header.size, '\0');
    std::size_t got = 0;
    while (got < bytes.size()) {
      const ssize_t n = read(fd, bytes.data() + got, bytes.size() - got);
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    recording.writes.push_back(bytes);
  }
  return recording;
}

}  // namespace intersect::footprint

// A sanitizer brings its own malloc and write; replacing them would blind it.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
bool intersect::footprint::HooksInPlace() { return false; }
#else
bool intersect::footprint::HooksInPlace() { return true; }

namespace intersect::footprint {
namespace {

// The raw system call: the write hook below must not record its own records.
void Send(const void* data, std::size_t size) {
  const char* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const long sent = syscall(SYS_write, recordFd, bytes, size);
    if (sent <= 0) return;
    bytes += sent;
    size -= static_cast<std::size_t>(sent);
  }
}

void Record(char kind, const void* data, std::size_t size) {
  if (recordFd < 0) return;
  const RecordHeader header{kind, static_cast<std::uint32_t>(size)};
  Send(&header, sizeof header);
  Send(data, size);
}

}  // namespace
}  // namespace intersect::footprint

using intersect::footprint::Record;

// glibc's own allocator under its internal names: the hooks count and pass on.
extern "C" {
void* __libc_malloc(std::size_t size);
void __libc_free(void* block);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);

void* malloc(std::size_t size) noexcept {
  Record(intersect::footprint::kAllocation, nullptr, 0);
  return __libc_malloc(size);
}

void free(void* block) noexcept { __libc_free(block); }

void* calloc(std::size_t count, std::size_t size) noexcept {
  Record(intersect::footprint::kAllocation, nullptr, 0);
  return __libc_calloc(count, size);
}

void* realloc(void* block, std::size_t size) noexcept {
  Record(intersect::footprint::kAllocation, nullptr, 0);
  return __libc_realloc(block, size);
}

void* memalign(std::size_t alignment, std::size_t size) noexcept {
  Record(intersect::footprint::kAllocation, nullptr, 0);
  return __libc_memalign(alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
  return memalign(alignment, size);
}

int posix_memalign(void** block, std::size_t alignment, std::size_t size) noexcept {
  void* const allocated = memalign(alignment, size);
  if (allocated == nullptr) return ENOMEM;
  *block = allocated;
  return 0;
}

ssize_t write(int fd, const void* data, std::size_t size) {
  if (fd == STDOUT_FILENO) Record(intersect::footprint::kWrite, data, size);
  return syscall(SYS_write, fd, data, size);
}
}
#endif
