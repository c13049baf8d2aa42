// Builds the page into index.html, one module script, one style sheet and the font files it names.
// The repair guides' base address is fixed here at build time; the fonts come from the page's own
// assets, so the page needs no other host.
/// <reference types="vitest/config" />
import { defineConfig, loadEnv } from 'vite';

const defaults = {
  VITE_REPAIR_GUIDE_BASE_URL: 'https://pennywhistle.app',
};

// The address ends up in links; refuse anything but an absolute web address without a trailing
// slash, so a typo fails the build instead of shipping broken links.
function webAddress(name: keyof typeof defaults, env: Record<string, string>): string {
  const value = env[name] || defaults[name];
  if (!/^https?:\/\/[^\s/?#]+(\/[^\s?#]*)?$/.test(value) || value.endsWith('/')) {
    throw new Error(`${name} must be an absolute http(s) address without a trailing slash: ${value}`);
  }
  return value;
}

export default defineConfig(({ mode }) => {
  const env = { ...loadEnv(mode, process.cwd(), 'VITE_'), ...process.env } as Record<string, string>;
  return {
    define: { __REPAIR_GUIDE_BASE_URL__: JSON.stringify(webAddress('VITE_REPAIR_GUIDE_BASE_URL', env)) },
    publicDir: false,
    build: {
      modulePreload: { polyfill: false },
      sourcemap: false,
      chunkSizeWarningLimit: 1024,
      rolldownOptions: {
        // The router marks its modules "use client" for server rendering, which this page has none of.
        onwarn(warning, warn) {
          if (warning.code !== 'MODULE_LEVEL_DIRECTIVE') warn(warning);
        },
      },
    },
    test: {
      include: ['../../tests/desktop/ui/unit/**/*.test.ts'],
    },
  };
});
