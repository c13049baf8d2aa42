// The rule both link-click scripts apply before asking the system to open an address, the same as
// the shell's own check: a "mailto:" address whose query (everything after the first "?") names a
// parameter "attach" or "attachment", in any case and percent-encoded or not, is left alone, since
// some mail programs attach the named file unasked. The shell hands this function to each script.
(function (address) {
  'use strict';
  const question = address.indexOf('?');
  if (!/^mailto:/i.test(address) || question < 0) {
    return false;
  }
  return address
    .slice(question + 1)
    .split('&')
    .some((parameter) => {
      const name = parameter
        .split('=')[0]
        .replace(/%([0-9A-Fa-f]{2})/g, (escape, hex) => String.fromCharCode(parseInt(hex, 16)));
      return /^attach(ment)?$/i.test(name);
    });
})
