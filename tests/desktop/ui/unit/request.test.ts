// The requests the converter form produces, checked as the exact JSON text the page sends.
import { describe, expect, it } from 'vitest';
import { formDefaults, type FormValues } from '../../../../desktop/ui/src/formValues';
import { buildBatchRequest, buildConvertRequest } from '../../../../desktop/ui/src/request';
import { conversionRequestSchema } from '../../../../desktop/ui/src/schema';
import { defaultRequestJson } from '../expectedRequests';

const sent = (request: unknown) => JSON.stringify(conversionRequestSchema.parse(request));

describe('the convert request', () => {
  it('carries one rule of each kind from the default form', () => {
    expect(sent(buildConvertRequest(formDefaults))).toBe(defaultRequestJson);
  });

  it.each<[string, Partial<FormValues>, string]>([
    [
      'an empty Rename To drops the rename rule',
      { renameTo: '' },
      '"renameRules":[],"categoryMappings":[{"merchantContains":"Coffee","category":"Meals"}]',
    ],
    [
      'an empty Rename From drops the rename rule',
      { renameFrom: '' },
      '"renameRules":[],"categoryMappings":[{"merchantContains":"Coffee","category":"Meals"}]',
    ],
    [
      'an empty Category drops the mapping and the parts\u2019 category',
      { category: '' },
      '"categoryMappings":[],"splitTemplates":[{"merchantContains":"Coffee","splits":[' +
        '{"memo":"Personal","amountRatio":0.5},{"memo":"Business","amountRatio":0.5}]}]',
    ],
    [
      'an empty Category Merchant drops only the mapping',
      { categoryMerchant: '' },
      '"categoryMappings":[],"splitTemplates":[{"merchantContains":"Coffee","splits":[' +
        '{"memo":"Personal","amountRatio":0.5,"category":"Meals"}',
    ],
    ['an empty split merchant drops the template', { splitMerchant: '' }, '"splitTemplates":[]},'],
    [
      'blanks count as set and are sent unchanged',
      { renameFrom: '  ', renameTo: ' x ', splitMerchant: '\t' },
      '"renameRules":[{"fromContains":"  ","to":" x "}]',
    ],
    ['blanks in the split merchant are kept', { splitMerchant: ' ' }, '"splitTemplates":[{"merchantContains":" ",'],
    ['an unchecked FITID box sends false', { autoFixDuplicateFitid: false }, '"autoFixDuplicateFitid":false,'],
    [
      'the formats are sent as chosen',
      { inputFormat: 'iif', outputFormat: 'csv' },
      '{"inputFormat":"iif","outputFormat":"csv",',
    ],
  ])('%s', (_name, change, expected) => {
    expect(sent(buildConvertRequest({ ...formDefaults, ...change }))).toContain(expected);
  });

  it('never carries a PDF template', () => {
    expect(sent(buildConvertRequest({ ...formDefaults, inputFormat: 'pdf' }))).not.toContain('pdfTemplate');
  });
});

describe('the batch request', () => {
  it('ignores the rule fields and labels the run', () => {
    const values: FormValues = { ...formDefaults, raw: 'a,b', renameTo: 'X', autoFixDuplicateFitid: false };
    expect(sent(buildBatchRequest(values))).toBe(
      '{"inputFormat":"csv","outputFormat":"qbo","raw":"a,b",' +
        '"ruleSet":{"renameRules":[],"categoryMappings":[],"splitTemplates":[]},' +
        '"autoFixDuplicateFitid":false,"profileName":"Batch Profile"}',
    );
  });
});
