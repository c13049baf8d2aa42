// The build's output: the document, one module script, one style sheet and the five font files
// the sheet names, all with hashed names.
import { readdirSync, readFileSync } from 'node:fs';
import { describe, expect, it } from 'vitest';
import { distDirectory } from './pageServer';

describe('the built page', () => {
  it('is index.html, one module script, one style sheet and its fonts, with hashed names', () => {
    const dist = distDirectory();
    const files = readdirSync(dist, { recursive: true, withFileTypes: true })
      .filter((entry) => entry.isFile())
      .map((entry) => `${entry.parentPath.slice(dist.length)}/${entry.name}`.replace(/^\/+/, '/'))
      .sort();
    const [script, sheet] = [files.find((f) => f.endsWith('.js')), files.find((f) => f.endsWith('.css'))];
    const fonts = files.filter((f) => f.endsWith('.woff2'));
    expect(files).toEqual([sheet, script, '/index.html', ...fonts].sort());
    expect(script).toMatch(/^\/assets\/index-[\w-]{8}\.js$/);
    expect(sheet).toMatch(/^\/assets\/index-[\w-]{8}\.css$/);
    expect(fonts.map((f) => f.replace(/-[\w-]{8}\.woff2$/, ''))).toEqual([
      '/assets/ibm-plex-mono-latin-400-normal',
      '/assets/ibm-plex-mono-latin-500-normal',
      '/assets/space-grotesk-latin-400-normal',
      '/assets/space-grotesk-latin-500-normal',
      '/assets/space-grotesk-latin-700-normal',
    ]);
    const css = readFileSync(`${dist}${sheet}`, 'utf8');
    for (const font of fonts) expect(css).toContain(`url(${font})`);
    expect(css).not.toMatch(/@import|https?:/);

    const html = readFileSync(`${dist}/index.html`, 'utf8');
    expect(html).toMatch(/^<!doctype html>\s*<html lang="en">/i);
    expect(html).toContain('<meta charset="UTF-8" />');
    expect(html).toContain('<meta name="viewport" content="width=device-width, initial-scale=1.0" />');
    expect(html).toContain('<title>Pennywhistle</title>');
    expect(html).toContain(`<script type="module" crossorigin src="${script}"></script>`);
    expect(html).toContain(`<link rel="stylesheet" crossorigin href="${sheet}">`);
    expect(html).toMatch(/<body>\s*<div id="root"><\/div>\s*<\/body>/);
  });
});
