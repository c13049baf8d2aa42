// Starts Debian's Chromium headless, with no network beyond loopback, and opens pages whose
// invoke function reaches the test server the way the window's injected one reaches the shell.
import { chromium, type Browser, type Page } from 'playwright-core';

// Playwright gives every launch a fresh temporary profile (--user-data-dir) and removes it on close.
export function launchBrowser(): Promise<Browser> {
  return chromium.launch({
    executablePath: process.env.PENNYWHISTLE_CHROMIUM ?? '/usr/bin/chromium',
    headless: true,
    args: [
      '--no-sandbox',
      '--disable-gpu',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
      '--no-first-run',
    ],
  });
}

// The window's contract: pennywhistle.invoke(command, args) resolves with the success text and
// rejects with the error text as a plain string. Each call is noted in `pageTimeline`, where a
// test may note other moments of the page beside it.
function installInvoke() {
  const timeline: string[] = [];
  Object.defineProperty(window, 'pageTimeline', { value: timeline });
  async function invoke(command: string, args: Record<string, unknown>) {
    timeline.push(`invoke ${command}`);
    const response = await fetch('/__invoke', { method: 'POST', body: JSON.stringify({ command, args }) });
    const { ok, answer } = (await response.json()) as { ok: boolean; answer: string };
    if (!ok) throw answer;
    return answer;
  }
  Object.defineProperty(window, 'pennywhistle', { value: Object.freeze({ invoke }) });
}

// Every request for another host is refused as if there were no network, and its address is
// added to `elsewhere`, so a test can show that the page asks no other host for anything.
export async function openPage(
  browser: Browser,
  origin: string,
  path: string,
  viewport = { width: 1280, height: 840 },
  elsewhere: string[] = [],
): Promise<Page> {
  const context = await browser.newContext({ viewport });
  await context.route(
    (url) => url.origin !== origin,
    (route) => {
      elsewhere.push(route.request().url());
      return route.abort('internetdisconnected');
    },
  );
  await context.addInitScript(installInvoke);
  const page = await context.newPage();
  await page.goto(origin + path);
  return page;
}
