// The converter route: runs the three actions and keeps what they show. Everything here is
// dropped when the user leaves the route.
import { useState } from 'react';
import { failureLine, invokeBatch, invokeConvert, invokeExportBugBundle } from './api';
import { ConversionWorkspace } from './ConversionWorkspace';
import type { FormValues } from './formValues';
import { buildBatchRequest, buildConvertRequest } from './request';
import type { ConversionResult } from './results';
import { ValidationAuditPanel } from './ValidationAuditPanel';

export function ConverterPage() {
  const [result, setResult] = useState<ConversionResult | null>(null);
  const [batchLine, setBatchLine] = useState<string | null>(null);
  const [bundlePath, setBundlePath] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);
  const [errorLine, setErrorLine] = useState<string | null>(null);

  async function convert(values: FormValues) {
    setBusy(true);
    setErrorLine(null);
    setBatchLine(null);
    try {
      setResult(await invokeConvert(buildConvertRequest(values)));
      setBundlePath(null);
    } catch (failure) {
      setErrorLine(failureLine(failure, 'Conversion failed'));
    } finally {
      setBusy(false);
    }
  }

  async function runBatch(values: FormValues) {
    setBusy(true);
    setErrorLine(null);
    try {
      const request = buildBatchRequest(values);
      const batch = await invokeBatch([request, request]);
      setBatchLine(`Batch completed: ${batch.results.length} successes, ${batch.failures.length} failures`);
      if (batch.results.length > 0) {
        setResult(batch.results[0]);
        setBundlePath(null);
      }
    } catch (failure) {
      setErrorLine(failureLine(failure, 'Batch run failed'));
    } finally {
      setBusy(false);
    }
  }

  async function exportBugBundle(shown: ConversionResult) {
    try {
      setBundlePath(await invokeExportBugBundle(shown));
    } catch (failure) {
      setErrorLine(failureLine(failure, 'Failed to export bug bundle'));
    }
  }

  return (
    <section className="converter-grid" aria-live="polite">
      <ConversionWorkspace
        busy={busy}
        errorLine={errorLine}
        batchLine={batchLine}
        bundlePath={bundlePath}
        onConvert={convert}
        onBatch={runBatch}
      />
      <ValidationAuditPanel result={result} onExportBugBundle={exportBugBundle} />
    </section>
  );
}
