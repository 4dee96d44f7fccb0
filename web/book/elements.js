// Small pieces of the book's views, made in the document as the views
// need them.
export function element(tag, properties = {}, children = []) {
  const made = Object.assign(document.createElement(tag), properties);
  made.append(...children);
  return made;
}

export const button = (text, onClick, properties = {}) => {
  const made = element('button', { type: 'button', textContent: text, ...properties });
  made.addEventListener('click', onClick);
  return made;
};

export const row = (...children) => element('div', { className: 'row' }, children);

// A labelled input: the label's words, the input's properties.
export function field(words, properties = {}) {
  const input = element('input', { autocomplete: 'off', spellcheck: false, ...properties });
  input.id ||= `field-${Math.random().toString(36).slice(2)}`;
  const label = element('label', { htmlFor: input.id, textContent: words });
  return { label, input, both: [label, input] };
}

// A choice among `options` ({ value: words }), labelled `words`.
export function choice(words, options, value) {
  const select = element(
    'select',
    {},
    Object.entries(options).map(([key, text]) => element('option', { value: key, textContent: text })),
  );
  select.value = value;
  select.setAttribute('aria-label', words);
  return select;
}
