// The page benchmark: click to result shown for generated CSV statements, in Chromium against the
// real command handler and in the real window under Xvfb, then the time of a scroll step through
// the shown result. It prints figures and checks nothing; run it with `npm run bench:page`.
// PENNYWHISTLE_BENCH_SIZES (default 10000,100000), PENNYWHISTLE_BENCH_RUNS (default 2),
// PENNYWHISTLE_BENCH_PLACES (default chromium,window) and PENNYWHISTLE_WINDOW (the WebDriver build
// of the window) choose what runs; PENNYWHISTLE_BENCH_SHOTS names a folder for a screenshot of
// each place after its last run.
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { it } from 'vitest';
import { launchBrowser, openPage } from '../e2e/browser';
import { distDirectory, invokeExecutable, PageServer } from '../e2e/pageServer';
import { convertAndTime, scrollAndTime, type ConversionTimes, type ScrollTimes } from './inPage';
import { RealWindow } from './realWindow';

const sizes = (process.env.PENNYWHISTLE_BENCH_SIZES ?? '10000,100000').split(',').map(Number);
const runs = Number(process.env.PENNYWHISTLE_BENCH_RUNS ?? 2);
const places = (process.env.PENNYWHISTLE_BENCH_PLACES ?? 'chromium,window').split(',');
const windowExecutable =
  process.env.PENNYWHISTLE_WINDOW ??
  fileURLToPath(new URL('../../../../build/tests/desktop/pennywhistle-automation', import.meta.url));
const shots = process.env.PENNYWHISTLE_BENCH_SHOTS;
const scrollSteps = 30;

// What one fresh page gives: the conversion, then scrolling through its result.
interface Sample {
  where: string;
  count: number;
  conversion: ConversionTimes;
  scroll: ScrollTimes;
}

// A place the page runs in: `fresh` shows the page as a new start would, `evaluate` runs a function
// of inPage.ts in it.
interface Place {
  where: string;
  fresh(): Promise<void>;
  evaluate<R>(fn: (arg: number) => Promise<R>, arg: number): Promise<R>;
  screenshot(): Promise<Buffer>;
}

async function measure(place: Place): Promise<Sample[]> {
  const samples: Sample[] = [];
  for (const count of sizes) {
    for (let run = 0; run < runs; run++) {
      await place.fresh();
      const conversion = await place.evaluate(convertAndTime, count);
      const scroll = await place.evaluate(scrollAndTime, scrollSteps);
      samples.push({ where: place.where, count, conversion, scroll });
      console.log(row(samples.at(-1)!));
    }
  }
  if (shots !== undefined) writeFileSync(join(shots, `${place.where.replace(/\W+/g, '-')}.png`), await place.screenshot());
  return samples;
}

const ms = (value: number | null) => (value === null ? '-' : value.toFixed(0));

function row({ where, count, conversion, scroll }: Sample): string {
  return `| ${where} | ${count} | ${ms(conversion.busyShown)} | ${ms(conversion.resultShown)} | ${conversion.listItems} | ${ms(scroll.mean)} | ${ms(scroll.max)} |`;
}

it('times click to result and scrolling', { timeout: 3_600_000 }, async () => {
  console.log(
    '| where | transactions | "Processing..." shown ms | result shown ms | list items in the document | scroll step mean ms | scroll step max ms |\n' +
      '|---|---:|---:|---:|---:|---:|---:|',
  );

  if (places.includes('chromium')) {
    const server = await PageServer.start(distDirectory(), invokeExecutable(), process.env);
    const chrome = await launchBrowser();
    try {
      let page = await openPage(chrome, server.origin, '/');
      await measure({
        where: 'Chromium, real handler',
        async fresh() {
          await page.context().close();
          page = await openPage(chrome, server.origin, '/');
        },
        evaluate: (fn, arg) => page.evaluate(fn, arg),
        screenshot: () => page.screenshot(),
      });
    } finally {
      await chrome.close();
      await server.close();
    }
  }

  if (places.includes('window')) {
    const realWindow = await RealWindow.open(windowExecutable);
    try {
      await measure({
        where: 'real window, Xvfb',
        fresh: () => realWindow.reload(),
        evaluate: (fn, arg) => realWindow.evaluate(fn, arg),
        screenshot: () => realWindow.screenshot(),
      });
    } finally {
      await realWindow.close();
    }
  }
});
