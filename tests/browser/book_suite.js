export function bookSuite() {}
