// The frame around both routes: the brand, the navigation and the current route's page.
import { Link, Outlet } from '@tanstack/react-router';

export function AppShell() {
  return (
    <div className="shell">
      <header className="shell-header">
        <div>
          <p className="brand-kicker">Pennywhistle</p>
          <h1>QuickBooks Converter + Validator</h1>
        </div>
        <nav aria-label="Primary" className="nav">
          <Link to="/" className="nav-link">
            Converter
          </Link>
          <Link to="/diagnostics" className="nav-link">
            Diagnostics
          </Link>
        </nav>
      </header>
      <main className="shell-main">
        <Outlet />
      </main>
    </div>
  );
}
