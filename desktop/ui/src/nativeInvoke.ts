// The one door to the native side: the invoke function the window places before the page runs.
// It resolves with the command's success text and rejects with its error text (a string).
declare global {
  interface Window {
    pennywhistle?: { invoke(command: string, args: Record<string, unknown>): Promise<string> };
  }
}

export function invokeNative(command: string, args: Record<string, unknown>): Promise<string> {
  const channel = window.pennywhistle;
  if (channel === undefined) {
    return Promise.reject(new Error('The native command channel is not available'));
  }
  return channel.invoke(command, args);
}
