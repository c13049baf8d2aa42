// The page benchmark (not a test): Chromium against the real command handler, and the real window.
import { defineConfig } from 'vitest/config';

export default defineConfig({
  test: {
    include: ['../../tests/desktop/ui/bench/**/*.bench.ts'],
    disableConsoleIntercept: true,
  },
});
