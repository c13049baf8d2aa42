// What the last conversion gave: the counts, the issues with their repair guides, the start of
// the output document and the audit trail, with the button that saves it all for support. The
// two lists can hold a line per transaction, so only what is near the screen is in the document.
import { repairGuideUrl } from './repairGuide';
import type { ConversionResult } from './results';
import { WindowList } from './WindowList';

// Longer outputs would make the panel sluggish; the bundle still carries the whole text.
const outputExcerptLength = 2000;

interface Props {
  result: ConversionResult | null;
  onExportBugBundle: (result: ConversionResult) => void;
}

export function ValidationAuditPanel({ result, onExportBugBundle }: Props) {
  return (
    <div className="panel">
      <h2>Validation + Audit</h2>
      {result === null ? (
        <p>Run a conversion to see output, issue taxonomy, and audit trail.</p>
      ) : (
        <>
          <div className="stats" role="status">
            <span>{result.validationSummary.errors} errors</span>
            <span>{result.validationSummary.warnings} warnings</span>
            <span>{result.validationSummary.infos} info</span>
          </div>
          <h3>Issues</h3>
          <WindowList
            className="issue-list"
            items={result.issues}
            estimatedHeight={90}
            renderItem={(issue) => (
              <>
                <p>
                  <strong>{issue.code}</strong> {issue.message}
                </p>
                <a href={repairGuideUrl(issue.code)} target="_blank" rel="noreferrer">
                  Open repair guide
                </a>
              </>
            )}
          />
          <h3>{`Output (${result.outputFormat.toUpperCase()})`}</h3>
          <pre>{result.output.slice(0, outputExcerptLength)}</pre>
          <h3>Audit Trail</h3>
          <p>
            <button type="button" className="ghost" onClick={() => onExportBugBundle(result)}>
              Export Bug Report Bundle
            </button>
          </p>
          <WindowList
            className="audit-list"
            items={result.auditEntries}
            estimatedHeight={45}
            renderItem={(entry) => (
              <>
                <strong>{entry.event}</strong> {entry.detail}
              </>
            )}
          />
        </>
      )}
    </div>
  );
}
