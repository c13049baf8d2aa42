// The shape every request must have before it leaves the page. Parsing fills the defaults,
// drops members it does not name and keeps the member order the native side expects.
import { z } from 'zod';
import { inputFormats, outputFormats } from './formats';

const renameRuleSchema = z.object({ fromContains: z.string(), to: z.string() });

const categoryMappingSchema = z.object({ merchantContains: z.string(), category: z.string() });

const splitPartSchema = z.object({
  memo: z.string(),
  amountRatio: z.number(),
  category: z.string().optional(),
});

const splitTemplateSchema = z.object({
  merchantContains: z.string(),
  splits: z.array(splitPartSchema),
});

const ruleSetSchema = z.object({
  renameRules: z.array(renameRuleSchema).default([]),
  categoryMappings: z.array(categoryMappingSchema).default([]),
  splitTemplates: z.array(splitTemplateSchema).default([]),
});

export const conversionRequestSchema = z.object({
  inputFormat: z.enum(inputFormats),
  outputFormat: z.enum(outputFormats),
  raw: z.string(),
  pdfTemplate: z.string().optional(),
  ruleSet: ruleSetSchema.default({ renameRules: [], categoryMappings: [], splitTemplates: [] }),
  autoFixDuplicateFitid: z.boolean().default(true),
  profileName: z.string().optional(),
});

// What the page builds (defaults may be left out) and what it sends (defaults filled in).
export type ConversionRequestInput = z.input<typeof conversionRequestSchema>;
export type ConversionRequest = z.output<typeof conversionRequestSchema>;
export type RuleSet = z.output<typeof ruleSetSchema>;
export type SplitPart = z.output<typeof splitPartSchema>;
