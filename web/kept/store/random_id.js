// Names for kept records that no other tab, device or clock can give as
// well: 128 random bits, as 32 hexadecimal digits. Not crypto.randomUUID,
// which a page served over plain HTTP (a phone on a site's local address)
// does not have; getRandomValues works in any context.
//   randomId() -> "3f9c0d5e8a1b4c7d9e2f0a6b5c4d3e2f"
export function randomId() {
  const bytes = crypto.getRandomValues(new Uint8Array(16));
  return Array.from(bytes, (byte) => byte.toString(16).padStart(2, '0')).join('');
}
