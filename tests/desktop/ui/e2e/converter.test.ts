// The converter page in Chromium, converting through the real command handler.
import { existsSync, readFileSync } from 'node:fs';
import { dirname } from 'node:path';
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import type { BatchResult, ConversionResult } from '../../../../desktop/ui/src/results';
import { defaultRequestJson, sampleCsvJson } from '../expectedRequests';
import { useSession } from './session';

const session = useSession();

const convertButton = (page: Page) => page.getByRole('button', { name: 'Convert + Validate' });
const batchButton = (page: Page) => page.getByRole('button', { name: 'Run Batch (2 files)' });
const exportButton = (page: Page) => page.getByRole('button', { name: 'Export Bug Report Bundle' });

function lastAnswer<T>(command: string): T {
  const call = session.server.callsOf(command).at(-1);
  expect(call?.ok, call?.answer).toBe(true);
  return JSON.parse(call!.answer) as T;
}

// Runs one conversion from the form as it stands and answers what the command handler gave.
async function convert(page: Page): Promise<ConversionResult> {
  const before = session.server.callsOf('convert_payload').length;
  await convertButton(page).click();
  await expect.poll(() => session.server.callsOf('convert_payload').length).toBe(before + 1);
  await expect.poll(() => convertButton(page).isEnabled()).toBe(true);
  return lastAnswer<ConversionResult>('convert_payload');
}

const excerpt = (page: Page) => page.locator('pre').evaluate((pre) => pre.textContent);
const issueCodes = (page: Page) => page.locator('.issue-list li strong').allTextContents();

describe('a default conversion', () => {
  it('sends the form as its request and shows counts, issues, output and audit trail', async () => {
    const page = await session.open('/');
    await expect.poll(() => page.getByText('Run a conversion to see output, issue taxonomy, and audit trail.').count()).toBe(1);

    const result = await convert(page);

    expect(session.server.callsOf('convert_payload').at(-1)!.args).toEqual({ requestJson: defaultRequestJson });
    // The rules reached the core: renamed, and each row split into two parts.
    expect(result.transactions.map((t) => [t.description, t.category])).toEqual(
      Array(4).fill(['Acme Coffee Shop', 'Meals']),
    );

    const { errors, warnings, infos } = result.validationSummary;
    expect(await page.getByRole('status').locator('span').allTextContents()).toEqual([
      `${errors} errors`,
      `${warnings} warnings`,
      `${infos} info`,
    ]);
    expect(await page.locator('.stats').getAttribute('role')).toBe('status');

    expect(result.issues.map((issue) => issue.code)).toContain('QB_DUPLICATE_FITID_FIXED');
    const items = page.locator('.issue-list li');
    expect(await items.locator('p').allTextContents()).toEqual(
      result.issues.map((issue) => `${issue.code} ${issue.message}`),
    );
    expect(await issueCodes(page)).toEqual(result.issues.map((issue) => issue.code));
    const links = items.getByRole('link', { name: 'Open repair guide' });
    expect(await links.count()).toBe(result.issues.length);
    for (const [index, issue] of result.issues.entries()) {
      const link = links.nth(index);
      expect(await link.getAttribute('href')).toMatch(
        new RegExp(`^https?://[^/\\s]+(/\\S*)?/errors/${issue.code.toLowerCase()}$`),
      );
      expect(await link.getAttribute('target')).toBe('_blank');
      expect(await link.getAttribute('rel')).toBe('noreferrer');
    }

    expect(await page.getByRole('heading', { level: 3 }).allTextContents()).toEqual([
      'Issues',
      'Output (QBO)',
      'Audit Trail',
    ]);
    expect(result.output.length).toBeLessThan(2000);
    expect(await excerpt(page)).toBe(result.output);
    expect(result.output).toContain('<FITID>FIT-1-1');
    // The QBO body is one long line: it scrolls inside its block and does not widen the page.
    expect(await page.evaluate(() => document.documentElement.scrollWidth <= window.innerWidth)).toBe(true);

    expect(await page.locator('.audit-list li').allTextContents()).toEqual(
      result.auditEntries.map((entry) => `${entry.event} ${entry.detail}`),
    );
    expect(await page.locator('.audit-list li strong').allTextContents()).toEqual(
      result.auditEntries.map((entry) => entry.event),
    );
    expect(result.auditEntries.map((entry) => entry.event)).toEqual(
      expect.arrayContaining(['parse_start', 'parse_complete', 'validation_complete']),
    );
    expect(await page.locator('.error').count()).toBe(0);
    expect(await page.locator('.info').count()).toBe(0);
  });
});

describe('a refused conversion', () => {
  it('shows "Conversion failed", clears the batch line and keeps the previous result', async () => {
    const page = await session.open('/');
    await convert(page);
    await batchButton(page).click();
    await expect.poll(() => page.locator('p.info').textContent()).toBe('Batch completed: 2 successes, 0 failures');

    // A CSV payload read as IIF has no TRNS rows: the command handler refuses it.
    await page.getByLabel('Input Format').selectOption('iif');
    await convertButton(page).click();
    await expect.poll(() => page.locator('p.error').textContent()).toBe('Conversion failed');

    const refusal = session.server.callsOf('convert_payload').at(-1)!;
    expect(refusal.ok).toBe(false);
    expect(await page.content()).not.toContain(refusal.answer);
    expect(await page.locator('p.info').count()).toBe(0);
    const shown = lastAnswer<BatchResult>('batch_process').results[0];
    expect(await excerpt(page)).toBe(shown.output);
    expect(await issueCodes(page)).toEqual(shown.issues.map((issue) => issue.code));
  });
});

describe('the batch', () => {
  it('sends two equal requests without rules and counts successes and failures', async () => {
    const page = await session.open('/');
    await batchButton(page).click();
    await expect.poll(() => page.locator('p.info').textContent()).toBe('Batch completed: 2 successes, 0 failures');

    const request =
      `{"inputFormat":"csv","outputFormat":"qbo","raw":${sampleCsvJson},` +
      '"ruleSet":{"renameRules":[],"categoryMappings":[],"splitTemplates":[]},' +
      '"autoFixDuplicateFitid":true,"profileName":"Batch Profile"}';
    expect(session.server.callsOf('batch_process').at(-1)!.args).toEqual({ requestsJson: `[${request},${request}]` });
    const first = lastAnswer<BatchResult>('batch_process').results[0];
    expect(await excerpt(page)).toBe(first.output);
    expect(first.output).toContain('Acme Coffee');
    expect(first.output).not.toContain('Acme Coffee Shop');

    await page.getByLabel('Input Format').selectOption('iif');
    await batchButton(page).click();
    await expect.poll(() => page.locator('p.info').textContent()).toBe('Batch completed: 0 successes, 2 failures');
    expect(lastAnswer<BatchResult>('batch_process').failures).toHaveLength(2);
    expect(await excerpt(page)).toBe(first.output);
    expect(await page.locator('p.error').count()).toBe(0);
  });
});

describe('the bug bundle', () => {
  it('saves the shown result and shows the path until the next conversion', async () => {
    const page = await session.open('/');
    const result = await convert(page);
    await exportButton(page).click();
    await expect.poll(() => page.locator('p.info').count()).toBe(1);

    const path = session.server.callsOf('export_bug_bundle').at(-1)!.answer;
    expect(await page.locator('p.info').textContent()).toBe(`Bug bundle saved to: ${path}`);
    expect(dirname(dirname(path))).toBe(session.bundleRoot);
    expect(JSON.parse(readFileSync(path, 'utf8'))).toEqual(result);

    await convert(page);
    expect(await page.locator('p.info').count()).toBe(0);
    expect(existsSync(path)).toBe(true);
  });
});

describe('the FITID box', () => {
  it('when unchecked sends false and leaves the duplicate as an error', async () => {
    const page = await session.open('/');
    await page.getByLabel('Auto-fix duplicate FITID').uncheck();
    const result = await convert(page);

    expect(session.server.callsOf('convert_payload').at(-1)!.args.requestJson).toContain(
      '"autoFixDuplicateFitid":false,"profileName":"Default"}',
    );
    expect(await issueCodes(page)).toContain('QB_DUPLICATE_FITID');
    expect(await issueCodes(page)).not.toContain('QB_DUPLICATE_FITID_FIXED');
    expect(result.validationSummary.errors).toBeGreaterThan(0);
    expect(await page.getByRole('status').locator('span').first().textContent()).toBe(
      `${result.validationSummary.errors} errors`,
    );
    expect(result.output).not.toContain('<FITID>FIT-1-1');
  });
});

describe('a long output', () => {
  it('shows its first 2000 UTF-16 code units in a scrolling block; the bundle keeps it whole', async () => {
    const page = await session.open('/');
    const rows = Array.from({ length: 80 }, (_, n) => `2025-10-${String((n % 28) + 1).padStart(2, '0')},Caf\u00e9 \u{1F600} ${n},-1.00,F${n},Checking`);
    await page.getByLabel('Raw Input').fill(['date,description,amount,fitid,account', ...rows].join('\n'));
    await page.getByLabel('Output Format').selectOption('csv');
    const result = await convert(page);
    expect(await page.getByRole('heading', { name: /^Output/ }).textContent()).toBe('Output (CSV)');

    // Every emoji is two code units: a cut counted in characters would show more than 2000 units.
    expect(result.output).toContain('\u{1F600}');
    expect(result.output.length).toBeGreaterThan(2000);
    expect(
      await page.locator('pre').evaluate((pre, output) => pre.textContent === output.slice(0, 2000), result.output),
    ).toBe(true);
    const block = await page.locator('pre').evaluate((pre) => ({
      client: pre.clientHeight,
      scroll: pre.scrollHeight,
      limit: 18 * parseFloat(getComputedStyle(document.documentElement).fontSize),
    }));
    expect(block.client).toBeLessThanOrEqual(block.limit);
    expect(block.scroll).toBeGreaterThan(block.client);

    await exportButton(page).click();
    await expect.poll(() => page.locator('p.info').count()).toBe(1);
    const path = session.server.callsOf('export_bug_bundle').at(-1)!.answer;
    expect(JSON.parse(readFileSync(path, 'utf8')).output).toBe(result.output);
  });
});

describe('a long result', () => {
  // Each list item as [its position in the list, its text, its top and bottom on screen].
  const shownItems = (page: Page, list: string) =>
    page.locator(`${list} > li`).evaluateAll((items) =>
      items.map((item) => {
        const { top, bottom } = item.getBoundingClientRect();
        return { at: Number(item.getAttribute('aria-posinset')) - 1, size: item.getAttribute('aria-setsize'), text: item.textContent, top, bottom };
      }),
    );

  it('keeps only the items near the screen in the document, each showing its own entry', async () => {
    const page = await session.open('/');
    // Every row repeats one FITID (an issue each) and meets all three rules (three audit entries each).
    const rows = Array.from({ length: 2000 }, (_, n) => `2025-10-01,Acme Coffee ${n},-1.00,SAME,Checking`);
    // Typing this much through fill() takes longer than the test; set it as a paste would.
    await page.getByLabel('Raw Input').evaluate((area, text) => {
      Object.getOwnPropertyDescriptor(HTMLTextAreaElement.prototype, 'value')!.set!.call(area, text);
      area.dispatchEvent(new Event('input', { bubbles: true }));
    }, ['date,description,amount,fitid,account', ...rows].join('\n'));
    const result = await convert(page);
    expect(result.issues.length).toBeGreaterThan(1000);
    expect(result.auditEntries.length).toBeGreaterThan(6000);
    const issueText = (n: number) => `${result.issues[n].code} ${result.issues[n].message}Open repair guide`;
    const auditText = (n: number) => `${result.auditEntries[n].event} ${result.auditEntries[n].detail}`;

    const check = async (list: string, total: number, text: (n: number) => string) => {
      const items = await shownItems(page, list);
      expect(items.length).toBeGreaterThan(0);
      expect(items.length).toBeLessThan(100);
      for (const item of items) {
        expect(item.size).toBe(String(total));
        expect(item.text).toBe(text(item.at));
      }
      // In order, one below the other, none overlapping.
      const sorted = [...items].sort((a, b) => a.at - b.at);
      for (const [index, item] of sorted.entries()) {
        if (index === 0) continue;
        expect(item.at).toBe(sorted[index - 1].at + 1);
        expect(item.top).toBeGreaterThanOrEqual(sorted[index - 1].bottom);
      }
      return sorted;
    };

    const firstIssues = await check('.issue-list', result.issues.length, issueText);
    expect(firstIssues[0].at).toBe(0);

    // Further down the page, the items on screen are those of that place, with no blank between.
    for (const fraction of [0.25, 0.5, 0.75, 1]) {
      await page.evaluate((f) => window.scrollTo(0, f * (document.documentElement.scrollHeight - innerHeight)), fraction);
      await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => setTimeout(done, 0))));
      const shown = [
        ...(await check('.issue-list', result.issues.length, issueText)),
        ...(await check('.audit-list', result.auditEntries.length, auditText)),
      ].filter((item) => item.bottom > 0 && item.top < 840);
      expect(shown.length, `at ${fraction}`).toBeGreaterThan(0);
    }
    const lastAudit = await shownItems(page, '.audit-list');
    expect(Math.max(...lastAudit.map((item) => item.at))).toBe(result.auditEntries.length - 1);
  });
});

describe('while a conversion runs', () => {
  it('both buttons are disabled and dimmed, and the submit button reads "Processing..."', async () => {
    const page = await session.open('/');
    // Notes what the submit button reads at each frame, beside the page's command calls.
    await page.evaluate(() => {
      const timeline = (window as unknown as { pageTimeline: string[] }).pageTimeline;
      const button = document.querySelector('button[type=submit]')!;
      const frame = () => {
        if (timeline.at(-1) !== `frame ${button.textContent}`) timeline.push(`frame ${button.textContent}`);
        requestAnimationFrame(frame);
      };
      requestAnimationFrame(frame);
    });
    const release = session.server.hold();
    try {
      await convertButton(page).click();
      const processing = page.getByRole('button', { name: 'Processing...' });
      await expect.poll(() => processing.count()).toBe(1);
      for (const button of [processing, batchButton(page)]) {
        expect(await button.isDisabled()).toBe(true);
        expect(await button.evaluate((element) => getComputedStyle(element).opacity)).toBe('0.7');
        expect(await button.evaluate((element) => getComputedStyle(element).cursor)).toBe('progress');
      }
    } finally {
      release();
    }
    await expect.poll(() => convertButton(page).isEnabled()).toBe(true);
    expect(await batchButton(page).isEnabled()).toBe(true);
    expect(await page.locator('.stats').count()).toBe(1);
    // The window's native call blocks it, so the busy state must be painted before the call.
    const timeline = await page.evaluate(() => (window as unknown as { pageTimeline: string[] }).pageTimeline);
    const busyFrame = timeline.indexOf('frame Processing...');
    expect(busyFrame, timeline.join(', ')).toBeGreaterThanOrEqual(0);
    expect(timeline.indexOf('invoke convert_payload'), timeline.join(', ')).toBeGreaterThan(busyFrame);
  });
});
