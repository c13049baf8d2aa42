// The three commands as the page calls them through the window's invoke function, and which
// line a failure shows.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { failureLine, invokeBatch, invokeConvert, invokeExportBugBundle } from '../../../../desktop/ui/src/api';
import { repairGuideUrl } from '../../../../desktop/ui/src/repairGuide';
import type { ConversionResult } from '../../../../desktop/ui/src/results';

const request = { inputFormat: 'csv', outputFormat: 'qbo', raw: 'r', extra: true } as const;
const checkedJson =
  '{"inputFormat":"csv","outputFormat":"qbo","raw":"r",' +
  '"ruleSet":{"renameRules":[],"categoryMappings":[],"splitTemplates":[]},"autoFixDuplicateFitid":true}';

const result: ConversionResult = {
  transactions: [],
  issues: [{ code: 'QB_X', severity: 'info', message: 'm', transactionId: null, fixApplied: false }],
  output: 'out',
  outputFormat: 'qbo',
  validationSummary: { errors: 0, warnings: 0, infos: 1 },
  reportCsv: '',
  reportPdfBase64: '',
  auditEntries: [],
};

let invoke: ReturnType<typeof vi.fn>;

beforeEach(() => {
  invoke = vi.fn();
  vi.stubGlobal('window', { pennywhistle: { invoke } });
});

afterEach(() => {
  vi.unstubAllGlobals();
});

describe('invokeConvert', () => {
  it('sends the checked request as compact JSON and parses the answer', async () => {
    invoke.mockResolvedValue(JSON.stringify(result));
    await expect(invokeConvert(request)).resolves.toEqual(result);
    expect(invoke).toHaveBeenCalledExactlyOnceWith('convert_payload', { requestJson: checkedJson });
  });

  it('sends nothing when the check fails', async () => {
    await expect(invokeConvert({ ...request, outputFormat: 'pdf' } as never)).rejects.toThrow(/outputFormat/);
    expect(invoke).not.toHaveBeenCalled();
  });

  it('rejects with an Error when the answer is not JSON', async () => {
    invoke.mockResolvedValue('not json');
    await expect(invokeConvert(request)).rejects.toBeInstanceOf(SyntaxError);
  });

  it('passes a refusal on as the native text', async () => {
    invoke.mockRejectedValue('Parse error: no TRNS rows');
    await expect(invokeConvert(request)).rejects.toBe('Parse error: no TRNS rows');
  });
});

describe('invokeBatch', () => {
  it('sends the checked requests as one JSON array', async () => {
    invoke.mockResolvedValue('{"results":[],"failures":["a","b"]}');
    await expect(invokeBatch([request, request])).resolves.toEqual({ results: [], failures: ['a', 'b'] });
    expect(invoke).toHaveBeenCalledExactlyOnceWith('batch_process', { requestsJson: `[${checkedJson},${checkedJson}]` });
  });

  it('sends nothing when any request fails the check', async () => {
    await expect(invokeBatch([request, { ...request, raw: 1 } as never])).rejects.toThrow(/raw/);
    expect(invoke).not.toHaveBeenCalled();
  });
});

describe('invokeExportBugBundle', () => {
  it('sends the shown result as JSON text and answers the path', async () => {
    invoke.mockResolvedValue('/tmp/pennywhistle/bug-report-20250101-000000.json');
    await expect(invokeExportBugBundle(result)).resolves.toBe('/tmp/pennywhistle/bug-report-20250101-000000.json');
    expect(invoke).toHaveBeenCalledExactlyOnceWith('export_bug_bundle', { resultJson: JSON.stringify(result) });
  });
});

describe('the native channel', () => {
  it('rejects with an Error when the window injected no invoke function', async () => {
    vi.stubGlobal('window', {});
    await expect(invokeExportBugBundle(result)).rejects.toBeInstanceOf(Error);
  });
});

describe('failureLine', () => {
  it.each<[string, unknown, string]>([
    ['a native refusal shows the fixed line', 'Invalid request JSON: x', 'Conversion failed'],
    ['an error raised in the page shows its message', new Error('bad request'), 'bad request'],
  ])('%s', (_name, failure, line) => {
    expect(failureLine(failure, 'Conversion failed')).toBe(line);
  });
});

describe('repairGuideUrl', () => {
  it('joins the base, /errors/ and the lower-case code', () => {
    expect(repairGuideUrl('QB_DUPLICATE_FITID')).toMatch(/^https?:\/\/[^ ]+[^/]\/errors\/qb_duplicate_fitid$/);
  });
});
