// The page's door to the native side, placed before the page's own script. The shell calls this
// function with the launch's invoke key; afterwards `window.pennywhistle.invoke(command, args)`
// returns a promise that resolves with the answer text or rejects with the error text (a string).
(function (key) {
  'use strict';
  // Taken now, before any page script runs: a page that later replaces the handler's postMessage
  // (or JSON.stringify, Promise, String) never receives the message that carries the key.
  const channel = window.webkit.messageHandlers.pennywhistle;
  const post = channel.postMessage.bind(channel);
  const toJson = JSON.stringify;
  const NativePromise = Promise;
  const asText = String;

  // What was thrown, as text: a value whose own conversion throws (or throws something that
  // cannot be turned into text either) still leaves the promise rejecting with a string.
  function describe(value) {
    try {
      return asText(value);
    } catch {
      return 'a value without a text form';
    }
  }

  // The web view drops a message it cannot carry (a function, a symbol, nesting too deep for it)
  // without ever answering it, so the arguments travel as JSON text made here, and arguments that
  // have no JSON form are refused here with a text of their own.
  function argumentsJson(command, args) {
    const refusal = `the arguments of command \`${command}\` cannot be turned into JSON`;
    let text;
    try {
      text = toJson(args === undefined ? {} : args);
    } catch (failure) {
      throw `${refusal}: ${describe(failure)}`;
    }
    if (typeof text !== 'string') {
      throw refusal;
    }
    return text;
  }

  function invoke(command, args) {
    return new NativePromise((resolve) => {
      let name;
      try {
        name = asText(command);
      } catch (failure) {
        throw `the command name cannot be turned into text: ${describe(failure)}`;
      }
      resolve(post({ command: name, argsJson: argumentsJson(name, args), key }));
    }).then(
      (answer) => (answer.ok ? answer.text : NativePromise.reject(answer.text)),
      (failure) => NativePromise.reject(describe(failure)),
    );
  }

  Object.defineProperty(window, 'pennywhistle', { value: Object.freeze({ invoke }) });
})
