// The frame and the diagnostics page in Chromium: static help that calls no command.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { useSession } from './session';

const session = useSession();

const pathOf = (page: Page) => new URL(page.url()).pathname;

describe('the frame', () => {
  it('holds the document, the brand and the primary navigation', async () => {
    const page = await session.open('/');
    expect(await page.title()).toBe('Pennywhistle');
    expect(await page.locator('html').getAttribute('lang')).toBe('en');
    expect(await page.locator('.shell > header.shell-header .brand-kicker').textContent()).toBe('Pennywhistle');
    expect(await page.getByRole('heading', { level: 1 }).textContent()).toBe('QuickBooks Converter + Validator');
    const nav = page.getByRole('navigation', { name: 'Primary' });
    expect(await nav.getAttribute('class')).toBe('nav');
    const links = nav.locator('a.nav-link');
    expect(await links.allTextContents()).toEqual(['Converter', 'Diagnostics']);
    expect(await links.evaluateAll((anchors) => anchors.map((a) => a.getAttribute('href')))).toEqual(['/', '/diagnostics']);
    expect(await page.locator('.shell > main.shell-main > section.converter-grid[aria-live="polite"]').count()).toBe(1);
  });
});

describe('the diagnostics page', () => {
  it('is reached without a reload, shows its fixed rows and guides, and calls no command', async () => {
    const page = await session.open('/');
    await page.getByLabel('Auto-fix duplicate FITID').uncheck();
    await page.getByRole('button', { name: 'Convert + Validate' }).click();
    const duplicateGuide = page
      .locator('.issue-list li', { hasText: 'QB_DUPLICATE_FITID' })
      .first()
      .getByRole('link', { name: 'Open repair guide' });
    const converterAddress = await duplicateGuide.getAttribute('href');
    const callsBefore = session.server.calls.length;

    await page.evaluate(() => ((window as unknown as { loadedOnce: boolean }).loadedOnce = true));
    await page.getByRole('link', { name: 'Diagnostics' }).click();
    await expect.poll(() => pathOf(page)).toBe('/diagnostics');
    expect(await page.evaluate(() => (window as unknown as { loadedOnce?: boolean }).loadedOnce)).toBe(true);

    const section = page.locator('main.shell-main > section.panel.diagnostics');
    expect(await section.locator('h2').textContent()).toBe('Self-Serve Diagnostics');
    expect(await section.locator('p').allTextContents()).toEqual([
      'Use this panel before contacting support. It captures runtime health and links directly to issue-specific repair guides.',
      'Export the latest audit trail and validation report when opening a support case. This keeps support responses short and deterministic.',
    ]);
    const rows = section.locator('ul.diag-grid li');
    expect(await rows.allTextContents()).toEqual([
      'Desktop runtime healthy',
      'Parser core loaded',
      'Encrypted config storage enabled',
      'Telemetry queue buffering',
    ]);
    expect(await rows.locator('strong').count()).toBe(4);
    expect(await section.locator('h3').allTextContents()).toEqual(['High-Signal Guides', 'Bug Report Bundle']);

    const guides = section.locator('ul.issue-list li a');
    expect(await guides.allTextContents()).toEqual([
      'QB_DUPLICATE_FITID',
      'QB_INVALID_DATE',
      'QB_ACCOUNT_MAPPING_MISSING',
    ]);
    const addresses = await guides.evaluateAll((anchors) =>
      anchors.map((a) => [a.getAttribute('href'), a.getAttribute('target'), a.getAttribute('rel')]),
    );
    expect(addresses).toEqual(
      ['qb_duplicate_fitid', 'qb_invalid_date', 'qb_account_mapping_missing'].map((code) => [
        expect.stringMatching(new RegExp(`^https?://\\S+/errors/${code}$`)),
        '_blank',
        'noreferrer',
      ]),
    );
    expect(addresses[0][0]).toBe(converterAddress);
    expect(session.server.calls.length).toBe(callsBefore);

    // Coming back starts the converter afresh.
    await page.getByRole('link', { name: 'Converter' }).click();
    await expect.poll(() => pathOf(page)).toBe('/');
    // The address changes before the route is drawn.
    await expect.poll(() => page.getByText('Run a conversion to see output, issue taxonomy, and audit trail.').count()).toBe(1);
    expect(await page.getByLabel('Auto-fix duplicate FITID').isChecked()).toBe(true);
    expect(await page.getByLabel('Rename To').inputValue()).toBe('Acme Coffee Shop');
    expect(session.server.calls.length).toBe(callsBefore);
  });

  it('loads when its address is opened directly', async () => {
    const page = await session.open('/diagnostics');
    expect(await page.getByRole('heading', { level: 2 }).textContent()).toBe('Self-Serve Diagnostics');
  });
});
