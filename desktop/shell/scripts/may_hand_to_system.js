// The rule both link-click scripts apply before asking the system to open an address, the same as
// the shell's own check (system_handoff.cpp): no address holding a character that controls or
// breaks a line, and a "mailto:" address only when its query asks for recipients, a subject and a
// body alone, however a mail program splits, decodes or reads past the fragment, since some attach
// a file the address names, and when nothing but the body holds such a character once decoded. The
// shell hands this function to each script.
(function (address) {
  'use strict';
  const mailField = /^(to|cc|bcc|subject|body)$/i;
  // C0, DEL, C1 (NEL among them), U+2028 and U+2029; or a lone surrogate, which is no text.
  const notPlain = /[\x00-\x1F\x7F-\x9F\u2028\u2029]|[\uD800-\uDFFF]/u;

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

  // The text's UTF-8 bytes, one character each, fully decoded: what the shell's check reads.
  const decodedBytes = (text) =>
    decodeFully(
      encodeURIComponent(text).replace(/%([0-9A-F]{2})/g, (_, hex) =>
        String.fromCharCode(parseInt(hex, 16)),
      ),
    );

  // Bytes that are well-formed UTF-8 of a text `notPlain` finds nothing in: invalid bytes do not
  // pass, since a program may read them as Latin-1.
  function isPlain(bytes) {
    let text;
    try {
      text = decodeURIComponent(
        bytes.replace(/[^]/g, (c) => '%' + c.charCodeAt(0).toString(16).padStart(2, '0')),
      );
    } catch {
      return false;
    }
    return !notPlain.test(text);
  }

  // A mail program may write every field but the body into a header block, where a line break or
  // other control starts a header of the caller's choosing. Read as a program that decodes first
  // would split it, a pair is body from its start for as long as each of its parts naming a field
  // names body; all the rest must be plain, however often it is decoded.
  function isPlainOutsideTheBody(pair) {
    let inBody = true;
    return decodedBytes(pair)
      .split(/[?;&]/)
      .every((part, index) => {
        const equals = part.indexOf('=');
        if (equals >= 0) {
          inBody = inBody && /^body$/i.test(part.slice(0, equals));
        } else if (index === 0) {
          inBody = false;
        }
        return inBody || isPlain(part);
      });
  }

  // The recipients, and every pair of the query up to the address's end (for a program that reads
  // past the "#").
  function headerFieldsArePlain() {
    const question = address.indexOf('?');
    return (
      isPlain(decodedBytes(question < 0 ? address : address.slice(0, question))) &&
      (question < 0 || address.slice(question + 1).split('&').every(isPlainOutsideTheBody))
    );
  }

  if (notPlain.test(address)) {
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
  if (!headerFieldsArePlain()) {
    return false;
  }
  return decodeFully(address).split(/[?;&]/).slice(1).every(namesNoOtherField);
})
