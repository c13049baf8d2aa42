// Builds the page into index.html, one module script and one style sheet. Two addresses are
// fixed here at build time: the repair guides' base and the web-font service.
/// <reference types="vitest/config" />
import { defineConfig, loadEnv, type Plugin } from 'vite';

const defaults = {
  VITE_REPAIR_GUIDE_BASE_URL: 'https://pennywhistle.app',
  VITE_FONT_SERVICE_URL: 'https://fonts.googleapis.com',
};

// Both addresses end up in links and imports; refuse anything but an absolute web address
// without a trailing slash, so a typo fails the build instead of shipping broken links.
function webAddress(name: keyof typeof defaults, env: Record<string, string>): string {
  const value = env[name] || defaults[name];
  if (!/^https?:\/\/[^\s/?#]+(\/[^\s?#]*)?$/.test(value) || value.endsWith('/')) {
    throw new Error(`${name} must be an absolute http(s) address without a trailing slash: ${value}`);
  }
  return value;
}

function fontServiceImport(address: string): Plugin {
  return {
    name: 'font-service-address',
    enforce: 'pre',
    transform(code, id) {
      return id.endsWith('/src/styles.css') ? code.replace('__FONT_SERVICE_URL__', address) : null;
    },
  };
}

export default defineConfig(({ mode }) => {
  const env = { ...loadEnv(mode, process.cwd(), 'VITE_'), ...process.env } as Record<string, string>;
  return {
    plugins: [fontServiceImport(webAddress('VITE_FONT_SERVICE_URL', env))],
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
