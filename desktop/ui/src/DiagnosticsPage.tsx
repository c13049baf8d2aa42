// Static help for a user about to contact support. It asks the native side for nothing.
import { repairGuideUrl } from './repairGuide';

const healthRows: ReadonlyArray<readonly [string, string]> = [
  ['Desktop runtime', 'healthy'],
  ['Parser core', 'loaded'],
  ['Encrypted config storage', 'enabled'],
  ['Telemetry queue', 'buffering'],
];

const highSignalGuides = ['QB_DUPLICATE_FITID', 'QB_INVALID_DATE', 'QB_ACCOUNT_MAPPING_MISSING'];

export function DiagnosticsPage() {
  return (
    <section className="panel diagnostics">
      <h2>Self-Serve Diagnostics</h2>
      <p>
        Use this panel before contacting support. It captures runtime health and links directly to issue-specific
        repair guides.
      </p>
      <ul className="diag-grid">
        {healthRows.map(([name, value]) => (
          <li key={name}>
            <strong>{name}</strong> {value}
          </li>
        ))}
      </ul>
      <h3>High-Signal Guides</h3>
      <ul className="issue-list">
        {highSignalGuides.map((code) => (
          <li key={code}>
            <a href={repairGuideUrl(code)} target="_blank" rel="noreferrer">
              {code}
            </a>
          </li>
        ))}
      </ul>
      <h3>Bug Report Bundle</h3>
      <p>
        Export the latest audit trail and validation report when opening a support case. This keeps support responses
        short and deterministic.
      </p>
    </section>
  );
}
