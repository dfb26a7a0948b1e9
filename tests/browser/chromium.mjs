// Debian's Chromium, headless, for the browser tests: no sandbox (the tests may run as
// root) and nothing that would reach out of the machine.
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
const { chromium } = require('playwright-core');

export function launchChromium() {
  return chromium.launch({
    executablePath: '/usr/bin/chromium',
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
}

// The big picture's file once a thumbnail's link has shown `expected`, or whatever it still
// shows after five seconds: a javascript: link runs after the click has returned.
export async function shownOnceChanged(page, expected) {
  await page.waitForFunction(
    (src) => document.querySelector('#dasBild img')?.getAttribute('src') === src, expected,
    { timeout: 5000 }).catch(() => {});
  return page.locator('#dasBild img').getAttribute('src');
}
