// Debian's Chromium, headless, for the browser tests: no sandbox (the tests may run as
// root) and nothing that would reach out of the machine.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { before, after } from 'node:test';

const require = createRequire(import.meta.url);
const { chromium } = require('playwright-core');

export function launchChromium() {
  return chromium.launch({
    executablePath: '/usr/bin/chromium',
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
}

// A gallery that a sample program writes into a fresh folder (its first argument, then
// args) before the file's tests, and Chromium to show it; both go after the tests.
export function sampleGallery(program, args, prefix) {
  const sample = {};
  before(async () => {
    sample.site = mkdtempSync(join(tmpdir(), prefix));
    execFileSync(program, [sample.site, ...args]);
    sample.browser = await launchChromium();
  });
  after(async () => {
    await sample.browser?.close();
    if (sample.site) rmSync(sample.site, { recursive: true, force: true });
  });
  return sample;
}

// The big picture's file once a thumbnail's link has shown `expected`, or whatever it still
// shows after five seconds: a javascript: link runs after the click has returned.
export async function shownOnceChanged(page, expected) {
  await page.waitForFunction(
    (src) => document.querySelector('#dasBild img')?.getAttribute('src') === src, expected,
    { timeout: 5000 }).catch(() => {});
  return page.locator('#dasBild img').getAttribute('src');
}
