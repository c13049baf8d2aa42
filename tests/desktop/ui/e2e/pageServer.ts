// Serves the built page on loopback the way the window serves its embedded assets, and answers
// the page's command calls through pennywhistle-invoke, the real command handler.
import { spawn, type ChildProcessWithoutNullStreams } from 'node:child_process';
import { readFile } from 'node:fs/promises';
import { createServer, type Server } from 'node:http';
import type { AddressInfo } from 'node:net';
import { extname, join, resolve, sep } from 'node:path';
import { createInterface } from 'node:readline';
import { fileURLToPath } from 'node:url';

export interface CommandCall {
  command: string;
  args: Record<string, unknown>;
  ok: boolean;
  answer: string;
}

interface HarnessAnswer {
  ok: boolean;
  answer: string;
}

// One long-lived harness process; it answers one line per request line, in order.
class InvokeHarness {
  private readonly child: ChildProcessWithoutNullStreams;
  private readonly waiting: { answered: (answer: HarnessAnswer) => void; failed: (error: Error) => void }[] = [];
  private readonly ended: Promise<string | number | null>;
  private end: string | number | null | undefined;

  constructor(executable: string, env: NodeJS.ProcessEnv) {
    this.child = spawn(executable, [], { env, stdio: ['pipe', 'pipe', 'pipe'] });
    this.ended = new Promise((ended) => {
      const finish = (end: string | number | null) => {
        this.end ??= end;
        for (const call of this.waiting.splice(0)) call.failed(new Error(`pennywhistle-invoke ended with ${this.end}`));
        ended(this.end);
      };
      this.child.once('error', (error) => finish(error.message));
      this.child.once('close', (code, signal) => finish(signal ?? code));
    });
    this.child.stderr.pipe(process.stderr);
    createInterface({ input: this.child.stdout }).on('line', (line) => {
      this.waiting.shift()?.answered(JSON.parse(line) as HarnessAnswer);
    });
  }

  call(command: string, args: Record<string, unknown>): Promise<HarnessAnswer> {
    return new Promise((answered, failed) => {
      if (this.end !== undefined) {
        failed(new Error(`pennywhistle-invoke ended with ${this.end}`));
        return;
      }
      this.waiting.push({ answered, failed });
      this.child.stdin.write(`${JSON.stringify({ command, args })}\n`);
    });
  }

  // A harness that ends badly (a sanitizer report, a crash) fails the tests that used it.
  async close(): Promise<void> {
    this.child.stdin.end();
    const end = await this.ended;
    if (end !== 0) throw new Error(`pennywhistle-invoke ended with ${end}`);
  }
}

const contentTypes: Record<string, string> = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.woff2': 'font/woff2',
};

// The window's lookup: the path, the path + ".html", the path + "/index.html", then "/index.html".
async function readAsset(dist: string, requestPath: string): Promise<{ path: string; body: Buffer }> {
  let path = decodeURIComponent(requestPath);
  if (path.endsWith('/')) path = path.slice(0, -1);
  if (path === '') path = '/index.html';
  for (const candidate of [path, `${path}.html`, `${path}/index.html`, '/index.html']) {
    const file = resolve(dist, `.${candidate}`);
    if (!file.startsWith(dist + sep)) continue;
    try {
      return { path: candidate, body: await readFile(file) };
    } catch {
      // Not this one; try the next candidate.
    }
  }
  throw new Error(`${dist} has no index.html`);
}

export class PageServer {
  readonly calls: CommandCall[] = [];
  private held: Promise<void> | null = null;

  private constructor(
    private readonly server: Server,
    private readonly harness: InvokeHarness,
  ) {}

  static async start(dist: string, invokeExecutable: string, env: NodeJS.ProcessEnv): Promise<PageServer> {
    const harness = new InvokeHarness(invokeExecutable, env);
    const root = resolve(dist);
    let pageServer: PageServer | undefined;
    const server = createServer((request, response) => {
      void (async () => {
        const url = new URL(request.url ?? '/', 'http://127.0.0.1');
        if (request.method === 'POST' && url.pathname === '/__invoke') {
          const chunks: Buffer[] = [];
          for await (const chunk of request) chunks.push(chunk as Buffer);
          const { command, args } = JSON.parse(Buffer.concat(chunks).toString('utf8'));
          const answer = await pageServer!.answer(command, args);
          response.writeHead(200, { 'content-type': 'application/json' }).end(JSON.stringify(answer));
          return;
        }
        const asset = await readAsset(root, url.pathname);
        response.writeHead(200, { 'content-type': contentTypes[extname(asset.path)] ?? 'application/octet-stream' });
        response.end(asset.body);
      })().catch((error: unknown) => {
        response.writeHead(500).end(String(error));
      });
    });
    pageServer = new PageServer(server, harness);
    await new Promise<void>((listening) => server.listen(0, '127.0.0.1', listening));
    return pageServer;
  }

  get origin(): string {
    return `http://127.0.0.1:${(this.server.address() as AddressInfo).port}`;
  }

  // Holds every command call until the returned function is called, to catch the page mid-run.
  hold(): () => void {
    let release!: () => void;
    this.held = new Promise((released) => (release = released));
    return () => {
      this.held = null;
      release();
    };
  }

  callsOf(command: string): CommandCall[] {
    return this.calls.filter((call) => call.command === command);
  }

  async close(): Promise<void> {
    await new Promise((closed) => this.server.close(closed));
    await this.harness.close();
  }

  private async answer(command: string, args: Record<string, unknown>): Promise<HarnessAnswer> {
    if (this.held !== null) await this.held;
    const answer = await this.harness.call(command, args);
    this.calls.push({ command, args, ...answer });
    return answer;
  }
}

// The build passes both locations; by hand the defaults are the page's own build and build/.
const repository = fileURLToPath(new URL('../../../../', import.meta.url));

export function distDirectory(): string {
  return process.env.PENNYWHISTLE_UI_DIST ?? join(repository, 'desktop/ui/dist');
}

export function invokeExecutable(): string {
  return process.env.PENNYWHISTLE_INVOKE ?? join(repository, 'build/bin/pennywhistle-invoke');
}
