// The converter form's nine values and what the form starts with.
// The sample statement repeats one FITID so that a first run shows the duplicate repair.
import type { InputFormat, OutputFormat } from './formats';

export interface FormValues {
  inputFormat: InputFormat;
  outputFormat: OutputFormat;
  raw: string;
  renameFrom: string;
  renameTo: string;
  categoryMerchant: string;
  category: string;
  splitMerchant: string;
  autoFixDuplicateFitid: boolean;
}

export const sampleCsv = [
  'date,description,amount,fitid,account',
  '2025-10-01,Acme Coffee,-12.50,FIT-1,Checking',
  '2025-10-01,Acme Coffee,-12.50,FIT-1,Checking',
].join('\n');

export const formDefaults: FormValues = {
  inputFormat: 'csv',
  outputFormat: 'qbo',
  raw: sampleCsv,
  renameFrom: 'Acme',
  renameTo: 'Acme Coffee Shop',
  categoryMerchant: 'Coffee',
  category: 'Meals',
  splitMerchant: 'Coffee',
  autoFixDuplicateFitid: true,
};
