// The kinds of fault, as classes: the report names a fault by the name of
// its class. Messages live in the object itself, so that making a fault
// takes nothing from the heap.
#pragma once

#include <cstdint>

namespace intersect {

inline constexpr int kMessageCapacity = 64;

class Exception {
 public:
  explicit Exception(const char* message);
  virtual ~Exception() = default;

  virtual const char* ClassName() const { return "Exception"; }
  const char* MessageText() const { return messageText_; }
  std::int32_t HelpNumber() const { return 0; }

 private:
  char messageText_[kMessageCapacity];
};

// A nonzero IoErrorCode found after an input or output statement.
class EInOutError : public Exception {
 public:
  explicit EInOutError(std::int32_t code);
  const char* ClassName() const override { return "EInOutError"; }
  std::int32_t IoCode() const { return ioCode_; }

 private:
  std::int32_t ioCode_;
};

// What the platform tells about a trap.
struct FaultRecord {
  std::uint32_t statusCode;
  const void* address;
};

class EExternal : public Exception {
 public:
  EExternal(const char* message, FaultRecord record) : Exception(message), record_(record) {}
  const char* ClassName() const override { return "EExternal"; }
  const FaultRecord& Record() const { return record_; }

 private:
  FaultRecord record_;
};

class EMathError : public EExternal {
 public:
  using EExternal::EExternal;
  const char* ClassName() const override { return "EMathError"; }
};

class EInvalidOp : public EMathError {
 public:
  using EMathError::EMathError;
  const char* ClassName() const override { return "EInvalidOp"; }
};

class EZeroDivide : public EMathError {
 public:
  using EMathError::EMathError;
  const char* ClassName() const override { return "EZeroDivide"; }
};

class EOverflow : public EMathError {
 public:
  using EMathError::EMathError;
  const char* ClassName() const override { return "EOverflow"; }
};

}  // namespace intersect
