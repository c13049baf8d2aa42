// The rule both link-click scripts apply before asking the system to open an address, the same as
// the shell's own check (system_handoff.cpp): no address holding a control character, and a
// "mailto:" address only when its query asks for recipients, a subject and a body alone, however a
// mail program splits, decodes or reads past the fragment, since some attach a file the address
// names. The shell hands this function to each script.
(function (address) {
  'use strict';
  const mailField = /^(to|cc|bcc|subject|body)$/i;

  // Decoded until nothing changes, in one pass: a decoded byte may complete an escape with the two
  // characters before it.
  function decodeFully(text) {
    const decoded = [];
    for (let i = 0; i < text.length; i++) {
      decoded.push(text[i]);
      let escape;
      while ((escape = /^%([0-9A-Fa-f]{2})$/.exec(decoded.slice(-3).join('')))) {
        decoded.length -= 3;
        decoded.push(String.fromCharCode(parseInt(escape[1], 16)));
      }
    }
    return decoded.join('');
  }

  const namesAMailField = (name) => mailField.test(decodeFully(name));

  function isMailFieldPair(pair) {
    const equals = pair.indexOf('=');
    return (
      equals >= 0 && namesAMailField(pair.slice(0, equals)) && !/[?;]/.test(pair.slice(equals + 1))
    );
  }

  // A part without "=" names nothing a mail program could fill in.
  function namesNoOtherField(part) {
    const equals = part.indexOf('=');
    return equals < 0 || namesAMailField(part.slice(0, equals));
  }

  if (/[\x00-\x1F\x7F]/.test(address)) {
    return false;
  }
  if (!/^mailto:/i.test(address)) {
    return true;
  }
  const beforeFragment = address.split('#')[0];
  const question = beforeFragment.indexOf('?');
  if (question >= 0 && !beforeFragment.slice(question + 1).split('&').every(isMailFieldPair)) {
    return false;
  }
  return decodeFully(address).split(/[?;&]/).slice(1).every(namesNoOtherField);
})
