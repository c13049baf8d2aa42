// The opener plug-in's page script. It listens on the window, so it sees a click after the body's
// listeners, and stands back when the click is already cancelled. A primary click without Meta or
// Alt on a link whose target is "_blank", or on any link with Ctrl or Shift held, whose scheme is
// http, https, mailto or tel, is cancelled and the opener plug-in opens the address with the
// system, unless the rule of what may reach the system turns it away (then the click is left to
// the web view). The answer is not awaited. The shell calls this function with that rule.
(function (mayHandToSystem) {
  'use strict';
  const schemes = ['http:', 'https:', 'mailto:', 'tel:'];

  window.addEventListener('click', (event) => {
    if (event.defaultPrevented || event.button !== 0 || event.metaKey || event.altKey) {
      return;
    }
    const link = event.composedPath().find((node) => node.nodeName && node.nodeName.toUpperCase() === 'A');
    if (!link || !link.href || (link.target !== '_blank' && !event.ctrlKey && !event.shiftKey)) {
      return;
    }
    let url;
    try {
      url = new URL(link.href);
    } catch {
      return;
    }
    if (!schemes.includes(url.protocol) || !mayHandToSystem(url.href)) {
      return;
    }
    event.preventDefault();
    window.pennywhistle.invoke('plugin:opener|open_url', { url: url.href }).catch(() => {});
  });
})
