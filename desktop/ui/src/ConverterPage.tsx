// The converter route: runs the three actions and keeps what they show. Everything here is
// dropped when the user leaves the route.
import { useState } from 'react';
import { flushSync } from 'react-dom';
import { afterNextPaint } from './afterNextPaint';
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

  // Convert and batch share the busy flag: set for the run, cleared whatever its outcome. The
  // native call holds the window until it answers, so "Processing..." is put on screen first.
  async function whileBusy(run: () => Promise<void>, fixedLine: string) {
    flushSync(() => {
      setBusy(true);
      setErrorLine(null);
    });
    try {
      await afterNextPaint();
      await run();
    } catch (failure) {
      setErrorLine(failureLine(failure, fixedLine));
    } finally {
      setBusy(false);
    }
  }

  function convert(values: FormValues) {
    setBatchLine(null);
    return whileBusy(async () => {
      setResult(await invokeConvert(buildConvertRequest(values)));
      setBundlePath(null);
    }, 'Conversion failed');
  }

  function runBatch(values: FormValues) {
    return whileBusy(async () => {
      const request = buildBatchRequest(values);
      const batch = await invokeBatch([request, request]);
      setBatchLine(`Batch completed: ${batch.results.length} successes, ${batch.failures.length} failures`);
      if (batch.results.length > 0) {
        setResult(batch.results[0]);
        setBundlePath(null);
      }
    }, 'Batch run failed');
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
