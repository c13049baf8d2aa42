// The three commands the page calls. Every request is checked before it is sent; a check or
// JSON failure rejects with an Error, a refusal by the native side with its error text.
import { invokeNative } from './nativeInvoke';
import type { BatchResult, ConversionResult } from './results';
import { conversionRequestSchema, type ConversionRequestInput } from './schema';

export async function invokeConvert(request: ConversionRequestInput): Promise<ConversionResult> {
  const checked = conversionRequestSchema.parse(request);
  const answer = await invokeNative('convert_payload', { requestJson: JSON.stringify(checked) });
  return JSON.parse(answer) as ConversionResult;
}

export async function invokeBatch(requests: ConversionRequestInput[]): Promise<BatchResult> {
  const checked = requests.map((request) => conversionRequestSchema.parse(request));
  const answer = await invokeNative('batch_process', { requestsJson: JSON.stringify(checked) });
  return JSON.parse(answer) as BatchResult;
}

export function invokeExportBugBundle(result: ConversionResult): Promise<string> {
  return invokeNative('export_bug_bundle', { resultJson: JSON.stringify(result) });
}

// The line to show for a failed action: the page's own failures speak for themselves, the native
// side's texts are replaced by the action's fixed line.
export function failureLine(failure: unknown, fixedLine: string): string {
  return failure instanceof Error ? failure.message : fixedLine;
}
