// Resolves once the browser has painted what the document holds now: a frame callback runs just
// before the paint, and a task queued from it runs after.
export function afterNextPaint(): Promise<void> {
  return new Promise((painted) => requestAnimationFrame(() => setTimeout(painted, 0)));
}
