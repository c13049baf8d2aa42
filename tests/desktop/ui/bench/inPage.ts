// What the page benchmark runs inside the page. Each function is sent to the page as its source
// text (by Playwright, or by WebDriver to the real window), so it may use nothing from outside.

export interface ConversionTimes {
  // From the click to the start of the frame that paints "Processing...", in ms.
  busyShown: number | null;
  // From the click to the first frame after the result's counts reached the document, in ms.
  resultShown: number;
  // List items in the document once the result is shown.
  listItems: number;
}

// Fills the form with a generated CSV statement of `count` transactions (16 merchants, two of them
// caught by the form's default rules), clicks "Convert + Validate" and times what the user sees.
export async function convertAndTime(count: number): Promise<ConversionTimes> {
  const merchants = [
    'ACME COFFEE ROASTERS', 'Blue Bottle Coffee', 'Whole Foods Market 10233', 'Shell Oil 57442',
    'Amazon Marketplace', 'Netflix.com', 'City of Springfield Water', 'Payroll - Initech',
    'Trader Joes 552', 'Uber Trip', 'Comcast Cable', '"Smith, Jones & Co"', 'Target T-1234',
    'Chevron 0091', 'Walgreens 7781', 'Transfer to Savings',
  ];
  const rows = ['date,description,amount,fitid,account'];
  for (let i = 0; i < count; i++) {
    const month = String((i % 12) + 1).padStart(2, '0');
    const day = String((i % 28) + 1).padStart(2, '0');
    rows.push(`2025-${month}-${day},${merchants[i % 16]},-${((i % 9973) / 100 + 1).toFixed(2)},FIT-${i},Checking`);
  }
  const area = document.querySelector('textarea')!;
  Object.getOwnPropertyDescriptor(HTMLTextAreaElement.prototype, 'value')!.set!.call(area, rows.join('\n'));
  area.dispatchEvent(new Event('input', { bubbles: true }));

  const button = document.querySelector<HTMLButtonElement>('button[type=submit]')!;
  const nextFrame = () => new Promise<void>((done) => requestAnimationFrame(() => setTimeout(done, 0)));
  await nextFrame();
  return new Promise((resolve) => {
    let busyShown: number | null = null;
    let busySeen = false;
    const start = performance.now();
    const observer = new MutationObserver(() => {
      if (!busySeen && button.textContent === 'Processing...') {
        busySeen = true;
        requestAnimationFrame(() => (busyShown ??= performance.now() - start));
      }
      if (document.querySelector('.stats') !== null) {
        observer.disconnect();
        void nextFrame().then(() =>
          resolve({
            busyShown,
            resultShown: performance.now() - start,
            listItems: document.querySelectorAll('li').length,
          }),
        );
      }
    });
    observer.observe(document.body, { subtree: true, childList: true, characterData: true });
    button.click();
  });
}

export interface ScrollTimes {
  mean: number;
  max: number;
}

// Scrolls the shown result's audit trail, the longest list, by `steps` wheel steps of 100 px and
// times each step to the next frame, in ms.
export async function scrollAndTime(steps: number): Promise<ScrollTimes> {
  const nextFrame = () => new Promise<void>((done) => requestAnimationFrame(() => setTimeout(done, 0)));
  document.querySelector('.audit-list')!.scrollIntoView();
  await nextFrame();
  await nextFrame();
  const times: number[] = [];
  for (let i = 0; i < steps; i++) {
    const start = performance.now();
    window.scrollBy(0, 100);
    await nextFrame();
    times.push(performance.now() - start);
  }
  return { mean: times.reduce((sum, time) => sum + time, 0) / steps, max: Math.max(...times) };
}
