// The names of the book's points in order, for the picker: the points
// whose names begin with what was typed are found by a binary search and
// read off in order, so that a keystroke costs the same with ten points or
// ten thousand. Case does not count: "k1" finds "K12".
const keyOf = (name) => name.toLowerCase();

export class PointIndex {
  #points;
  #keys;

  // `points`: [{ name, x, y, description, ... }], names unique.
  constructor(points) {
    this.#points = points
      .map((point) => ({ point, key: keyOf(point.name) }))
      .sort((a, b) => (a.key < b.key ? -1 : a.key > b.key ? 1 : 0));
    this.#keys = this.#points.map(({ key }) => key);
    this.#points = this.#points.map(({ point }) => point);
  }

  get size() {
    return this.#points.length;
  }

  // The first of the points whose names begin with `prefix` (and that
  // `accept`, where given), at most `limit` of them, in the order of their
  // names; and whether there are more.
  //   ("k1", 2) over K1, K10, K11, L1 -> { points: [K1, K10], more: true }
  matches(prefix, limit, accept = () => true) {
    const key = keyOf(prefix);
    const points = [];
    let more = false;
    for (let i = this.#lowerBound(key); i < this.#keys.length && this.#keys[i].startsWith(key); ++i) {
      if (!accept(this.#points[i])) continue;
      if (points.length === limit) {
        more = true;
        break;
      }
      points.push(this.#points[i]);
    }
    return { points, more };
  }

  #lowerBound(key) {
    let [low, high] = [0, this.#keys.length];
    while (low < high) {
      const middle = (low + high) >>> 1;
      if (this.#keys[middle] < key) low = middle + 1;
      else high = middle;
    }
    return low;
  }
}
