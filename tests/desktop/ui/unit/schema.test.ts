// The check every request passes before it is sent: defaults, dropped members, member order
// and the message of a refusal.
import { describe, expect, it } from 'vitest';
import { z } from 'zod';
import { conversionRequestSchema } from '../../../../desktop/ui/src/schema';

const sent = (request: unknown) => JSON.stringify(conversionRequestSchema.parse(request));

describe('conversionRequestSchema accepts', () => {
  it.each<[string, unknown, string]>([
    [
      'the three required members alone, filling the defaults',
      { inputFormat: 'ofx', outputFormat: 'iif', raw: '' },
      '{"inputFormat":"ofx","outputFormat":"iif","raw":"",' +
        '"ruleSet":{"renameRules":[],"categoryMappings":[],"splitTemplates":[]},"autoFixDuplicateFitid":true}',
    ],
    [
      'a partial rule set, filling its missing lists',
      { inputFormat: 'csv', outputFormat: 'csv', raw: 'r', ruleSet: { categoryMappings: [] } },
      '{"inputFormat":"csv","outputFormat":"csv","raw":"r",' +
        '"ruleSet":{"renameRules":[],"categoryMappings":[],"splitTemplates":[]},"autoFixDuplicateFitid":true}',
    ],
    [
      'members in any order, writing them in the fixed order',
      {
        profileName: 'P',
        autoFixDuplicateFitid: false,
        ruleSet: {
          splitTemplates: [{ splits: [{ category: 'C', amountRatio: 1, memo: 'M' }], merchantContains: 'S' }],
          renameRules: [{ to: 'T', fromContains: 'F' }],
        },
        pdfTemplate: '(?<date>x)',
        raw: 'r',
        outputFormat: 'qbo',
        inputFormat: 'pdf',
      },
      '{"inputFormat":"pdf","outputFormat":"qbo","raw":"r","pdfTemplate":"(?<date>x)","ruleSet":{' +
        '"renameRules":[{"fromContains":"F","to":"T"}],"categoryMappings":[],' +
        '"splitTemplates":[{"merchantContains":"S","splits":[{"memo":"M","amountRatio":1,"category":"C"}]}]},' +
        '"autoFixDuplicateFitid":false,"profileName":"P"}',
    ],
    [
      'unknown members, dropping them at every level',
      {
        inputFormat: 'qif',
        outputFormat: 'csv',
        raw: 'r',
        extra: 1,
        ruleSet: { renameRules: [{ fromContains: 'a', to: 'b', note: 'n' }], more: [] },
      },
      '{"inputFormat":"qif","outputFormat":"csv","raw":"r",' +
        '"ruleSet":{"renameRules":[{"fromContains":"a","to":"b"}],"categoryMappings":[],"splitTemplates":[]},' +
        '"autoFixDuplicateFitid":true}',
    ],
  ])('%s', (_name, request, expected) => {
    expect(sent(request)).toBe(expected);
  });

  it.each(['csv', 'ofx', 'qfx', 'qif', 'pdf', 'qbo', 'iif'])('the input format %s', (word) => {
    expect(conversionRequestSchema.safeParse({ inputFormat: word, outputFormat: 'csv', raw: '' }).success).toBe(true);
  });
});

describe('conversionRequestSchema refuses', () => {
  const problems = (request: unknown) => {
    const failure = (() => {
      try {
        conversionRequestSchema.parse(request);
      } catch (error) {
        return error;
      }
      throw new Error('the request was accepted');
    })();
    expect(failure).toBeInstanceOf(Error);
    expect(failure).toBeInstanceOf(z.ZodError);
    // The message is what the page shows: every problem with its kind, path and description.
    return JSON.parse((failure as Error).message) as { code: string; path: (string | number)[]; message: string }[];
  };

  it('listing every problem of one request', () => {
    const found = problems({ inputFormat: 'CSV', outputFormat: 'pdf', autoFixDuplicateFitid: 'yes' });
    expect(found.map(({ code, path }) => [code, path.join('.')])).toEqual([
      ['invalid_value', 'inputFormat'],
      ['invalid_value', 'outputFormat'],
      ['invalid_type', 'raw'],
      ['invalid_type', 'autoFixDuplicateFitid'],
    ]);
    expect(found.every(({ message }) => message.length > 0)).toBe(true);
  });

  it.each<[string, unknown, string]>([
    ['a request that is not an object', 'csv', ''],
    ['a raw text given as a number', { inputFormat: 'csv', outputFormat: 'csv', raw: 5 }, 'raw'],
    ['a null PDF template', { inputFormat: 'pdf', outputFormat: 'csv', raw: '', pdfTemplate: null }, 'pdfTemplate'],
    [
      'a rule set that is a list',
      { inputFormat: 'csv', outputFormat: 'csv', raw: '', ruleSet: [] },
      'ruleSet',
    ],
    [
      'a rename rule without its target',
      { inputFormat: 'csv', outputFormat: 'csv', raw: '', ruleSet: { renameRules: [{ fromContains: 'a' }] } },
      'ruleSet.renameRules.0.to',
    ],
    [
      'a split ratio given as text',
      {
        inputFormat: 'csv',
        outputFormat: 'csv',
        raw: '',
        ruleSet: { splitTemplates: [{ merchantContains: 'a', splits: [{ memo: 'm', amountRatio: '0.5' }] }] },
      },
      'ruleSet.splitTemplates.0.splits.0.amountRatio',
    ],
    [
      'a split category given as null',
      {
        inputFormat: 'csv',
        outputFormat: 'csv',
        raw: '',
        ruleSet: { splitTemplates: [{ merchantContains: 'a', splits: [{ memo: 'm', amountRatio: 1, category: null }] }] },
      },
      'ruleSet.splitTemplates.0.splits.0.category',
    ],
  ])('%s', (_name, request, path) => {
    expect(problems(request).map((problem) => problem.path.join('.'))).toEqual([path]);
  });
});
