// Names for kept records that no other tab, device or clock can give as
// well: 128 random bits, as 32 hexadecimal digits. Not crypto.randomUUID,
// which a page served over plain HTTP (a phone on a site's local address)
// does not have; getRandomValues works in any context.
//   randomId() -> "3f9c0d5e8a1b4c7d9e2f0a6b5c4d3e2f"
export function randomId() {
  const bytes = crypto.getRandomValues(new Uint8Array(16));
  return Array.from(bytes, (byte) => byte.toString(16).padStart(2, '0')).join('');
}

// `count` ids at once, from few draws of random bytes: an import names
// thousands of points, and a draw of 64 KiB (the most that one call may
// ask for) is far cheaper than thousands of draws.
export function randomIds(count) {
  const bytes = new Uint8Array(16 * count);
  for (let at = 0; at < bytes.length; at += 65536) crypto.getRandomValues(bytes.subarray(at, at + 65536));
  const hex = Array.from({ length: 256 }, (_, byte) => byte.toString(16).padStart(2, '0'));
  const ids = new Array(count);
  for (let i = 0; i < count; ++i) {
    let id = '';
    for (let j = 16 * i; j < 16 * i + 16; ++j) id += hex[bytes[j]];
    ids[i] = id;
  }
  return ids;
}
