// The page's door to the native side, placed before the page's own script. The shell calls this
// function with the launch's invoke key; afterwards `window.pennywhistle.invoke(command, args)`
// returns a promise that resolves with the answer text or rejects with the error text (a string).
(function (key) {
  'use strict';
  const channel = window.webkit.messageHandlers.pennywhistle;

  function invoke(command, args) {
    const message = { command: String(command), args: args === undefined ? {} : args, key };
    return new Promise((resolve) => resolve(channel.postMessage(message))).then(
      (answer) => (answer.ok ? answer.text : Promise.reject(answer.text)),
      (failure) => Promise.reject(String(failure)),
    );
  }

  Object.defineProperty(window, 'pennywhistle', { value: Object.freeze({ invoke }) });
})
