// The name and description of the intersection's P, editable before and
// after it is kept, and what can be done with a kept P: use it as A or as
// B of the next intersection, compute another point from the same A and B,
// or say that the last correction corrected the point before it.
export class NamingView {
  #elements;

  // `actions`: named(name), described(text), use('A' | 'B'), sameBase(),
  // wasCorrection().
  constructor(elements, actions) {
    this.#elements = elements;
    const { name, description, useA, useB, sameBase, wasCorrection } = elements;
    name.addEventListener('change', () => actions.named(name.value.trim()));
    description.addEventListener('change', () => actions.described(description.value.trim()));
    useA.addEventListener('click', () => actions.use('A'));
    useB.addEventListener('click', () => actions.use('B'));
    sameBase.addEventListener('click', () => actions.sameBase());
    wasCorrection.addEventListener('click', () => actions.wasCorrection());
  }

  // The name and description in the inputs, and in the panel the names of
  // the points picked as A and B (`from`).
  show(name, description, from) {
    const { nameA, nameB } = this.#elements;
    this.#elements.name.value = name;
    this.#elements.description.value = description;
    nameA.textContent = from.A ? ` ${from.A}` : '';
    nameB.textContent = from.B ? ` ${from.B}` : '';
  }

  // `kept` is the name of P, or null before there is a P; `corrects`, the
  // name of the point a correction would replace, or null.
  showKept(kept, corrects) {
    const { actions, useA, useB, wasCorrection } = this.#elements;
    actions.hidden = kept === null;
    if (kept === null) return;
    useA.textContent = `Use ${kept} as A`;
    useB.textContent = `Use ${kept} as B`;
    wasCorrection.hidden = corrects === null;
    wasCorrection.textContent = `It was a correction: replace ${corrects}`;
  }
}
