#include "console/number_entry.h"

#include "console/parse_real.h"

namespace intersect {

bool IsBlank(int byte) { return byte >= 0 && byte <= ' ' && byte != kEndOfInputByte; }

namespace {

// Returns false at the end of input; otherwise the first non-blank byte is
// left in the input.
bool SkipBlanks(InputStream& input) {
  for (;;) {
    const int byte = input.Take();
    if (byte == InputStream::kEndOfInput) return false;
    if (!IsBlank(byte)) {
      input.TakeBack();
      return true;
    }
  }
}

// Collects the token into `token` and terminates it.
void CollectToken(InputStream& input, char (&token)[kTokenCapacity + 1]) {
  int length = 0;
  while (length < kTokenCapacity) {
    const int byte = input.Take();
    if (byte == InputStream::kEndOfInput) break;
    if (IsBlank(byte)) {
      input.TakeBack();
      break;
    }
    token[length++] = static_cast<char>(byte);
  }
  token[length] = '\0';
}

}  // namespace

Extended ReadNumber(InputStream& input) {
  if (!SkipBlanks(input)) return 0.0;
  char token[kTokenCapacity + 1];
  CollectToken(input, token);
  const ParseResult result = ParseReal(token);
  if (result.errorPosition != 0) input.Fail(kInvalidNumericInput);
  return result.value;
}

void DiscardLine(InputStream& input) {
  for (;;) {
    const int byte = input.Take();
    if (byte == InputStream::kEndOfInput || byte == '\n') return;
  }
}

Extended ReadNumber() { return ReadNumber(StandardInput()); }

void DiscardLine() { DiscardLine(StandardInput()); }

}  // namespace intersect
