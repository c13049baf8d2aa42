// The page's two routes under the frame; the route follows the window's address path.
import { createRootRoute, createRoute, createRouter } from '@tanstack/react-router';
import { AppShell } from './AppShell';
import { ConverterPage } from './ConverterPage';
import { DiagnosticsPage } from './DiagnosticsPage';

const rootRoute = createRootRoute({ component: AppShell });

const converterRoute = createRoute({ getParentRoute: () => rootRoute, path: '/', component: ConverterPage });

const diagnosticsRoute = createRoute({
  getParentRoute: () => rootRoute,
  path: '/diagnostics',
  component: DiagnosticsPage,
});

export const router = createRouter({ routeTree: rootRoute.addChildren([converterRoute, diagnosticsRoute]) });

declare module '@tanstack/react-router' {
  interface Register {
    router: typeof router;
  }
}
