// The build's output: exactly three files with hashed names, named by the document.
import { readdirSync, readFileSync } from 'node:fs';
import { describe, expect, it } from 'vitest';
import { distDirectory } from './pageServer';

describe('the built page', () => {
  it('is index.html, one module script and one style sheet with hashed names', () => {
    const dist = distDirectory();
    const files = readdirSync(dist, { recursive: true, withFileTypes: true })
      .filter((entry) => entry.isFile())
      .map((entry) => `${entry.parentPath.slice(dist.length)}/${entry.name}`.replace(/^\/+/, '/'))
      .sort();
    expect(files).toHaveLength(3);
    const [script, sheet] = [files.find((f) => f.endsWith('.js')), files.find((f) => f.endsWith('.css'))];
    expect(files).toEqual([sheet, script, '/index.html'].sort());
    expect(script).toMatch(/^\/assets\/index-[\w-]{8}\.js$/);
    expect(sheet).toMatch(/^\/assets\/index-[\w-]{8}\.css$/);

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
