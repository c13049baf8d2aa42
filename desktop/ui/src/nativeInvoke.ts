// The one door to the native side: the invoke function the window injects before the page runs.
// It resolves with the command's success text and rejects with its error text (a string).
type InvokeFunction = (command: string, args: Record<string, unknown>) => Promise<string>;

declare global {
  interface Window {
    __PENNYWHISTLE_INVOKE__?: InvokeFunction;
  }
}

export function invokeNative(command: string, args: Record<string, unknown>): Promise<string> {
  const invoke = window.__PENNYWHISTLE_INVOKE__;
  if (invoke === undefined) {
    return Promise.reject(new Error('The native command channel is not available'));
  }
  return invoke(command, args);
}
