// The answers of the native commands, as the page reads them from their JSON text.
import type { InputFormat, OutputFormat } from './formats';

export interface Transaction {
  id: string;
  fitid: string | null;
  date: string;
  amount: number | null;
  description: string;
  account: string | null;
  memo: string | null;
  category: string | null;
  sourceFormat: InputFormat;
}

export interface Issue {
  code: string;
  severity: 'error' | 'warning' | 'info';
  message: string;
  transactionId: string | null;
  fixApplied: boolean;
}

export interface AuditEntry {
  timestamp: string;
  event: string;
  detail: string;
}

export interface ConversionResult {
  transactions: Transaction[];
  issues: Issue[];
  output: string;
  outputFormat: OutputFormat;
  validationSummary: { errors: number; warnings: number; infos: number };
  reportCsv: string;
  reportPdfBase64: string;
  auditEntries: AuditEntry[];
}

export interface BatchResult {
  results: ConversionResult[];
  failures: string[];
}
