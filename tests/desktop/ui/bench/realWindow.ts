// The real window on a private X server, driven through WebKitWebDriver: the build of the shell
// that WebDriver may drive, with the page embedded and the real command channel.
import { spawn, type ChildProcess } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const sleep = (ms: number) => new Promise((done) => setTimeout(done, ms));

async function until<T>(what: string, probe: () => Promise<T | undefined>): Promise<T> {
  for (let i = 0; i < 200; i++) {
    const value = await probe().catch(() => undefined);
    if (value !== undefined) return value;
    await sleep(100);
  }
  throw new Error(`${what} did not come up`);
}

export class RealWindow {
  private constructor(
    private readonly processes: ChildProcess[],
    private readonly work: string,
    private readonly driver: string,
    private readonly session: string,
  ) {}

  static async open(executable: string): Promise<RealWindow> {
    const work = mkdtempSync(join(tmpdir(), 'pennywhistle-window-bench-'));
    const processes: ChildProcess[] = [];
    try {
      const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1600x1000x24', '-nolisten', 'tcp', '-noreset'], {
        stdio: ['ignore', 'ignore', 'ignore', 'pipe'],
      });
      processes.push(xvfb);
      let displayText = '';
      xvfb.stdio[3]!.on('data', (chunk: Buffer) => (displayText += chunk.toString()));
      const display = await until('Xvfb', async () => (displayText.includes('\n') ? displayText.trim() : undefined));
      // The web view keeps its profile in the scratch folder, not the user's.
      const env: NodeJS.ProcessEnv = {
        ...process.env,
        DISPLAY: `:${display}`,
        XDG_DATA_HOME: join(work, 'data'),
        XDG_CACHE_HOME: join(work, 'cache'),
        XDG_CONFIG_HOME: join(work, 'config'),
      };
      delete env.WAYLAND_DISPLAY;
      const port = 20000 + Math.floor(Math.random() * 20000);
      processes.push(spawn('WebKitWebDriver', [`--port=${port}`], { env, stdio: 'ignore' }));
      const driver = `http://127.0.0.1:${port}`;
      await until('WebKitWebDriver', async () => ((await fetch(`${driver}/status`)).ok ? true : undefined));
      const created = await call(driver, 'POST', '/session', {
        capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': { binary: executable, args: [] } } },
      });
      const session = (created as { sessionId: string }).sessionId;
      // A conversion of 100,000 transactions outlasts WebDriver's default 30 s for a script.
      await call(driver, 'POST', `/session/${session}/timeouts`, { script: 600_000 });
      const window = new RealWindow(processes, work, driver, session);
      await until('the page', async () =>
        (await window.run('return document.querySelector("form.panel") !== null')) === true ? true : undefined,
      );
      return window;
    } catch (error) {
      await stop(processes);
      rmSync(work, { recursive: true, force: true });
      throw error;
    }
  }

  // Calls `fn(arg)` in the page and answers what its promise resolves with.
  async evaluate<A, R>(fn: (arg: A) => Promise<R>, arg: A): Promise<R> {
    const script = `const done = arguments[arguments.length - 1];
      (${fn.toString()})(arguments[0]).then(done, (error) => done({ failed: String(error) }));`;
    const value = (await call(this.driver, 'POST', `/session/${this.session}/execute/async`, {
      script,
      args: [arg],
    })) as R | { failed: string };
    if (value !== null && typeof value === 'object' && 'failed' in value) throw new Error(value.failed);
    return value as R;
  }

  // Loads the page afresh, as a new start of the window shows it. The old document is marked, so
  // its form, still there while a large result unloads, is not taken for the new one.
  async reload(): Promise<void> {
    await this.run('window.benchUnloading = true; location.reload()');
    await until('the page', async () =>
      (await this.run('return !window.benchUnloading && document.querySelector("form.panel") !== null')) === true
        ? true
        : undefined,
    );
  }

  async screenshot(): Promise<Buffer> {
    return Buffer.from((await call(this.driver, 'GET', `/session/${this.session}/screenshot`)) as string, 'base64');
  }

  async close(): Promise<void> {
    await call(this.driver, 'DELETE', `/session/${this.session}`).catch(() => undefined);
    await stop(this.processes);
    rmSync(this.work, { recursive: true, force: true });
  }

  private run(script: string): Promise<unknown> {
    return call(this.driver, 'POST', `/session/${this.session}/execute/sync`, { script, args: [] });
  }
}

// Ends the driver, then the X server, each waited for, so nothing writes to the scratch folder.
async function stop(processes: ChildProcess[]): Promise<void> {
  for (const child of [...processes].reverse()) {
    if (child.exitCode !== null || child.signalCode !== null) continue;
    const ended = new Promise((done) => child.once('exit', done));
    child.kill();
    await ended;
  }
}

async function call(driver: string, method: string, path: string, body?: unknown): Promise<unknown> {
  const response = await fetch(driver + path, {
    method,
    headers: { 'content-type': 'application/json' },
    body: body === undefined ? undefined : JSON.stringify(body),
    signal: AbortSignal.timeout(600_000),
  });
  const { value } = (await response.json()) as { value: unknown };
  if (!response.ok) throw new Error(`WebDriver ${method} ${path}: ${JSON.stringify(value)}`);
  return value;
}

