// The page in a real browser: Debian's Chromium against the built page and the real command handler.
import { defineConfig } from 'vitest/config';

export default defineConfig({
  test: {
    include: ['../../tests/desktop/ui/e2e/**/*.test.ts'],
    testTimeout: 60_000,
    hookTimeout: 60_000,
    // A poll waits for what the page shows, which on a busy machine can take longer than the
    // default second: it gives up only shortly before the test would.
    expect: { poll: { timeout: 50_000 } },
    fileParallelism: false,
  },
});
