// A screenshot of the browser build as a phone shows it, at one frame of the game exactly (the README's
// docs/web-phone.png): scripts/test-web.sh installs puppeteer-core into build/web-test, which this runs from.
//
//   node build/web-test/PhoneShot.mjs URL FRAME OUT.png [WIDTH HEIGHT PIXEL_RATIO]
//
// URL is the served page with its options (a --stage run steps one fixed step per frame, so a frame is the same
// moment on every machine); the phone defaults to 844 x 390 points at 3 pixels a point, held sideways.
import puppeteer from 'puppeteer-core';

const [url, frame, out, width = '844', height = '390', ratio = '3'] = process.argv.slice(2);
if (!url || !frame || !out) {
  console.error('usage: node PhoneShot.mjs URL FRAME OUT.png [WIDTH HEIGHT PIXEL_RATIO]');
  process.exit(2);
}
const browser = await puppeteer.launch({
  executablePath: process.env.PEDALWING_CHROMIUM || '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio'],
});
try {
  const page = await browser.newPage();
  await page.setViewport({
    width: Number(width), height: Number(height), deviceScaleFactor: Number(ratio),
    isMobile: true, hasTouch: true, isLandscape: true,
  });
  // Pauses the page's frame loop right after the frame asked for.
  await page.evaluateOnNewDocument((stopAt) => {
    Object.defineProperty(window, 'Module', {
      configurable: true,
      get() { return this.__module; },
      set(value) {
        value.postMainLoop = () => {
          if (value.pedalwingPage.frameCount() >= stopAt) {
            value.pauseMainLoop();
            window.pedalwingShotReady = true;
          }
        };
        this.__module = value;
      },
    });
  }, Number(frame));
  await page.goto(url);
  // Software rendering at this size takes a while: short questions, many times.
  while (!(await page.evaluate(() => window.pedalwingShotReady === true))) await new Promise((resolve) => setTimeout(resolve, 500));
  await page.screenshot({ path: out });
  console.log(`${out}: frame ${await page.evaluate(() => window.Module.pedalwingPage.frameCount())} of ${url}`);
} finally {
  await browser.close();
}
