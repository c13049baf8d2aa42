// The shell plug-in's page script: a click on a link whose target is "_blank" and whose address
// begins with http://, https://, mailto: or tel: is cancelled, and the shell plug-in opens the
// address with the system, unless the rule of what may reach the system turns it away (then the
// click is left to the web view). The answer is not awaited. The shell calls this function with
// that rule.
(function (mayHandToSystem) {
  'use strict';
  const prefixes = ['http://', 'https://', 'mailto:', 'tel:'];

  function onClick(event) {
    let link = event.target;
    while (link && link.nodeName.toUpperCase() !== 'A') {
      link = link.parentElement;
    }
    if (!link) {
      return;
    }
    const address = link.href;
    if (
      address &&
      prefixes.some((prefix) => address.startsWith(prefix)) &&
      mayHandToSystem(address) &&
      link.target === '_blank'
    ) {
      window.pennywhistle.invoke('plugin:shell|open', { path: address }).catch(() => {});
      event.preventDefault();
    }
  }

  function attach() {
    document.body.addEventListener('click', onClick);
  }

  if (document.readyState === 'loading') {
    document.addEventListener('DOMContentLoaded', attach);
  } else {
    attach();
  }
})
