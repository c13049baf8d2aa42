// Turns the converter form into the requests the page sends. Values are taken as typed:
// nothing is trimmed, and any non-empty text (blanks included) counts as set.
import type { FormValues } from './formValues';
import type { ConversionRequestInput, RuleSet, SplitPart } from './schema';

const isSet = (text: string): boolean => text !== '';

function formRuleSet(values: FormValues): RuleSet {
  const half = (memo: string): SplitPart =>
    isSet(values.category) ? { memo, amountRatio: 0.5, category: values.category } : { memo, amountRatio: 0.5 };
  return {
    renameRules:
      isSet(values.renameFrom) && isSet(values.renameTo) ? [{ fromContains: values.renameFrom, to: values.renameTo }] : [],
    categoryMappings:
      isSet(values.categoryMerchant) && isSet(values.category)
        ? [{ merchantContains: values.categoryMerchant, category: values.category }]
        : [],
    splitTemplates: isSet(values.splitMerchant)
      ? [{ merchantContains: values.splitMerchant, splits: [half('Personal'), half('Business')] }]
      : [],
  };
}

export function buildConvertRequest(values: FormValues): ConversionRequestInput {
  return {
    inputFormat: values.inputFormat,
    outputFormat: values.outputFormat,
    raw: values.raw,
    ruleSet: formRuleSet(values),
    autoFixDuplicateFitid: values.autoFixDuplicateFitid,
    profileName: 'Default',
  };
}

// The batch ignores the rule fields: it converts the statement as it is.
export function buildBatchRequest(values: FormValues): ConversionRequestInput {
  return {
    inputFormat: values.inputFormat,
    outputFormat: values.outputFormat,
    raw: values.raw,
    ruleSet: { renameRules: [], categoryMappings: [], splitTemplates: [] },
    autoFixDuplicateFitid: values.autoFixDuplicateFitid,
    profileName: 'Batch Profile',
  };
}
