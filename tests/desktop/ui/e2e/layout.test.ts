// The style sheet at work: the 960-pixel breakpoint, the fonts and their fallbacks, the form's defaults.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { useSession } from './session';

const session = useSession();

const box = async (page: Page, selector: string) => (await page.locator(selector).first().boundingBox())!;

async function layoutAt(width: number) {
  const page = await session.open('/', { width, height: 840 });
  // React draws the panels after the load, and they slide in; measure them where they come to rest.
  await page.waitForFunction(
    () => document.querySelector('.converter-grid > div.panel') !== null && document.getAnimations().length === 0,
  );
  const [form, results] = [await box(page, 'form.panel'), await box(page, '.converter-grid > div.panel')];
  const [from, to] = [await box(page, 'label:has-text("Rename From")'), await box(page, 'label:has-text("Rename To")')];
  const overflow = await page.evaluate(() => document.documentElement.scrollWidth > window.innerWidth);
  // Controls that reach past their label or the card, by how many pixels.
  const spills = await page.evaluate(() => {
    const card = document.querySelector('form.panel')!.getBoundingClientRect();
    return [...document.querySelectorAll('form.panel label')].flatMap((label) => {
      const control = label.querySelector('input, select, textarea')!.getBoundingClientRect();
      const right = Math.min(label.getBoundingClientRect().right, card.right - 16);
      return control.right > right + 0.5 ? [`${label.textContent}: ${control.right - right}`] : [];
    });
  });
  return { form, results, from, to, overflow, spills };
}

describe('the layout', () => {
  it.each([600, 959])('stacks everything in one column at %i pixels', async (width) => {
    const { form, results, from, to, overflow, spills } = await layoutAt(width);
    expect(results.y).toBeGreaterThanOrEqual(form.y + form.height);
    expect(to.y).toBeGreaterThanOrEqual(from.y + from.height);
    expect(overflow).toBe(false);
    expect(spills).toEqual([]);
  });

  it.each([960, 980, 1000, 1280])('sets the panels and the field pairs side by side from 960 pixels (%i)', async (width) => {
    const { form, results, from, to, overflow, spills } = await layoutAt(width);
    expect(results.y).toBe(form.y);
    expect(results.x).toBeGreaterThanOrEqual(form.x + form.width);
    expect(Math.abs(results.width - form.width)).toBeLessThan(1);
    expect(to.y).toBe(from.y);
    expect(to.x).toBeGreaterThanOrEqual(from.x + from.width);
    expect(overflow).toBe(false);
    expect(spills).toEqual([]);
  });

  it('keeps the column at most 1280 pixels wide, centred', async () => {
    const page = await session.open('/', { width: 1600, height: 840 });
    const shell = await box(page, '.shell');
    expect(shell.width).toBe(1280);
    expect(shell.x).toBe(160);
  });
});

describe('the form', () => {
  it('shows its labels, defaults and choices', async () => {
    const page = await session.open('/');
    const form = page.locator('form.panel');
    expect(await form.locator('h2').textContent()).toBe('Conversion Workspace');
    expect(await form.locator('label').evaluateAll((labels) => labels.map((label) => label.textContent))).toEqual([
      'Input FormatCSVOFXQFXQIFPDFQBOIIF',
      'Output FormatQBOIIFCSV',
      'Raw Input',
      'Rename From',
      'Rename To',
      'Category Merchant',
      'Category',
      'Split Template Merchant Contains',
      ' Auto-fix duplicate FITID',
    ]);
    const select = (label: string) =>
      page.getByLabel(label).evaluate((element) =>
        [...(element as HTMLSelectElement).options].map((option) => [option.value, option.text]),
      );
    expect(await select('Input Format')).toEqual(
      ['csv', 'ofx', 'qfx', 'qif', 'pdf', 'qbo', 'iif'].map((word) => [word, word.toUpperCase()]),
    );
    expect(await select('Output Format')).toEqual(['qbo', 'iif', 'csv'].map((word) => [word, word.toUpperCase()]));
    expect(await page.getByLabel('Input Format').inputValue()).toBe('csv');
    expect(await page.getByLabel('Output Format').inputValue()).toBe('qbo');
    expect(await page.getByLabel('Raw Input').getAttribute('rows')).toBe('10');
    expect(await page.getByLabel('Raw Input').inputValue()).toBe(
      'date,description,amount,fitid,account\n' +
        '2025-10-01,Acme Coffee,-12.50,FIT-1,Checking\n' +
        '2025-10-01,Acme Coffee,-12.50,FIT-1,Checking',
    );
    for (const [label, value] of [
      ['Rename From', 'Acme'],
      ['Rename To', 'Acme Coffee Shop'],
      ['Category Merchant', 'Coffee'],
      ['Category', 'Meals'],
      ['Split Template Merchant Contains', 'Coffee'],
    ]) {
      expect(await page.getByLabel(label, { exact: true }).inputValue()).toBe(value);
    }
    expect(await page.getByLabel('Auto-fix duplicate FITID').isChecked()).toBe(true);
    expect(await form.locator('.two-col').count()).toBe(2);
    expect(await form.locator('.checkboxes input[type=checkbox]').count()).toBe(1);
    expect(await form.locator('.actions button').evaluateAll((buttons) => buttons.map((b) => [b.getAttribute("type"), b.className]))).toEqual([
      ['submit', ''],
      ['button', 'ghost'],
    ]);
  });

  it('submits on Enter in a one-line field', async () => {
    const page = await session.open('/');
    const before = session.server.callsOf('convert_payload').length;
    await page.getByLabel('Rename From').press('Enter');
    await expect.poll(() => session.server.callsOf('convert_payload').length).toBe(before + 1);
    await expect.poll(() => page.locator('.stats').count()).toBe(1);
  });
});

describe('the fonts', () => {
  it('come from the page itself, which asks no other host for anything', async () => {
    const page = await session.open('/');
    const family = (selector: string) =>
      page.locator(selector).first().evaluate((element) => getComputedStyle(element).fontFamily);
    expect(await family('body')).toBe('"Space Grotesk", sans-serif');
    expect(await family('button')).toBe('"Space Grotesk", sans-serif');
    expect(await family('textarea')).toBe('"IBM Plex Mono", monospace');

    const faces = await page.evaluate(async () => {
      const wanted = ['"Space Grotesk"', '"IBM Plex Mono"'].flatMap((name) =>
        ['400', '500', '700'].map((weight) => `${weight} 1em ${name}`),
      );
      const loaded = await Promise.all(wanted.map((font) => document.fonts.load(font)));
      return loaded.flat().map((face) => `${face.family} ${face.weight} ${face.status}`);
    });
    // Plex Mono has no 700: its nearest face, 500, answers for it.
    expect(faces).toEqual([
      'Space Grotesk 400 loaded',
      'Space Grotesk 500 loaded',
      'Space Grotesk 700 loaded',
      'IBM Plex Mono 400 loaded',
      'IBM Plex Mono 500 loaded',
      'IBM Plex Mono 500 loaded',
    ]);
    const fontFiles = await page.evaluate(() =>
      performance
        .getEntriesByType('resource')
        .map((entry) => entry.name)
        .filter((name) => name.endsWith('.woff2')),
    );
    expect(fontFiles).toHaveLength(5);
    for (const file of fontFiles) expect(new URL(file).origin).toBe(session.server.origin);

    // A conversion with its repair-guide links and the other route ask no other host either.
    await page.getByRole('button', { name: 'Convert + Validate' }).click();
    await expect.poll(() => page.locator('.issue-list li').count()).toBeGreaterThan(0);
    await page.getByRole('link', { name: 'Diagnostics' }).click();
    await expect.poll(() => page.locator('.diagnostics').count()).toBe(1);
    expect(session.elsewhere).toEqual([]);

    // What the check would catch.
    await page.evaluate(() => fetch('https://fonts.example/css').catch(() => undefined));
    expect(session.elsewhere).toEqual(['https://fonts.example/css']);
  });
});
