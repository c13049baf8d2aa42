// One test file's surroundings: the page server with its harness process, a private folder for
// bug bundles and one browser.
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { Browser, Page } from 'playwright-core';
import { afterAll, afterEach, beforeAll } from 'vitest';
import { launchBrowser, openPage } from './browser';
import { distDirectory, invokeExecutable, PageServer } from './pageServer';

export interface Session {
  server: PageServer;
  bundleRoot: string;
  // Addresses on other hosts that any page of this file asked for.
  elsewhere: string[];
  open(path: string, viewport?: { width: number; height: number }): Promise<Page>;
}

export function useSession(): Session {
  const session = {} as Session;
  let chrome: Browser;
  beforeAll(async () => {
    session.bundleRoot = mkdtempSync(join(tmpdir(), 'pennywhistle-bundles-'));
    session.server = await PageServer.start(distDirectory(), invokeExecutable(), {
      ...process.env,
      TMPDIR: session.bundleRoot,
    });
    chrome = await launchBrowser();
    session.elsewhere = [];
    session.open = (path, viewport) => openPage(chrome, session.server.origin, path, viewport, session.elsewhere);
  });
  afterEach(async () => {
    await Promise.all(chrome.contexts().map((context) => context.close()));
  });
  afterAll(async () => {
    await chrome?.close();
    await session.server?.close();
    rmSync(session.bundleRoot, { recursive: true, force: true });
  });
  return session;
}
