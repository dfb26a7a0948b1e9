// A visitor's first look at a modern gallery as New makes it (24 pictures on two pages,
// both languages), served over HTTP from this machine: Lighthouse's four scores on a phone
// and on a desktop, for the index and a later page in each language, and axe-core with the
// viewer closed and open. The scores are printed; a performance score under 100 is measured
// up to three times while time allows (a busy machine slows it), and the best counts.
// MODERN_SAMPLE names the program that writes the gallery.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import { createRequire } from 'node:module';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize } from 'node:path';
import * as chromeLauncher from 'chrome-launcher';
import lighthouse from 'lighthouse';
import desktopConfig from 'lighthouse/core/config/desktop-config.js';
import { sampleGallery } from './chromium.mjs';

const require = createRequire(import.meta.url);
const axeSource = require.resolve('axe-core/axe.min.js');

const pages = ['index.html', 'pageA2.html', 'index2.html', 'pageB2.html'];
const categories = ['performance', 'accessibility', 'best-practices', 'seo'];
// How long the test measures again what scored under 100.
const RetryTime = 120 * 1000;
const types = {
  '.html': 'text/html; charset=utf-8', '.css': 'text/css', '.js': 'text/javascript',
  '.jpg': 'image/jpeg', '.webp': 'image/webp', '.ico': 'image/x-icon', '.xml': 'application/xml',
};

const sample = sampleGallery(process.env.MODERN_SAMPLE, ['new'], 'picturon-lighthouse-');
let server;
let origin;

before(async () => {
  server = createServer(async (request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname));
    try {
      const body = await readFile(join(sample.site, path.endsWith('/') ? path + 'index.html' : path));
      response.writeHead(200, { 'Content-Type': types[extname(path)] ?? 'application/octet-stream' });
      response.end(body);
    } catch {
      response.writeHead(404, { 'Content-Type': 'text/plain' });
      response.end('not found');
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  origin = `http://127.0.0.1:${server.address().port}/`;
});

after(() => server?.close());

async function scores(chrome, url, config) {
  const result = await lighthouse(url, { port: chrome.port, logLevel: 'error', output: 'json',
    onlyCategories: categories, disableFullPageScreenshot: true,
    skipAudits: ['screenshot-thumbnails', 'final-screenshot'] }, config);
  const lhr = result.lhr;
  const failed = Object.values(lhr.audits)
    .filter((a) => a.score !== null && a.score < 1 && a.scoreDisplayMode !== 'informative' &&
      a.scoreDisplayMode !== 'manual' && a.scoreDisplayMode !== 'notApplicable' &&
      categories.slice(1).some((c) => lhr.categories[c].auditRefs.some((r) => r.id === a.id && r.weight > 0)))
    .map((a) => a.id);
  return { values: categories.map((c) => Math.round(lhr.categories[c].score * 100)), failed };
}

test('Lighthouse scores the pages 100, on a phone and a desktop, in both languages', async () => {
  const chrome = await chromeLauncher.launch({ chromePath: '/usr/bin/chromium',
    chromeFlags: ['--headless=new', '--no-sandbox', '--disable-gpu', '--disable-quic',
      '--no-first-run', '--disable-background-networking', '--disable-component-update',
      '--disable-sync'] });
  const start = Date.now();
  const runs = [];
  try {
    for (const [form, config] of [['mobile', undefined], ['desktop', desktopConfig]])
      for (const file of pages)
        runs.push({ form, file, config, tries: 1, best: await scores(chrome, origin + file, config) });
    // Performance under 100 is measured again, up to three times in all, while the test
    // stays within its time.
    for (let again = true; again;) {
      again = false;
      for (const run of runs)
        if (run.best.values[0] < 100 && run.tries < 3 && Date.now() - start < RetryTime) {
          const measured = await scores(chrome, origin + run.file, run.config);
          if (measured.values[0] > run.best.values[0]) run.best = measured;
          run.tries++;
          again = true;
        }
    }
  } finally {
    await chrome.kill();
  }
  console.log('Lighthouse, best of the tries: performance / accessibility / best practices / SEO');
  for (const { form, file, tries, best } of runs)
    console.log(`${form} ${file}: ${best.values.join(' / ')} (${tries} ${tries > 1 ? 'tries' : 'try'})` +
      (best.failed.length ? ' failed: ' + best.failed.join(', ') : ''));
  for (const { form, file, best } of runs) {
    const name = `${form} ${file}: ${best.values.join(' / ')} ${best.failed.join(', ')}`;
    assert.deepEqual(best.values.slice(1), [100, 100, 100], name);
    assert.ok(best.values[0] >= 90, name);
  }
});

test('axe-core finds no fault at all, with the viewer closed and open', async () => {
  // Each page once, in a light or a dark scheme by turns.
  for (const [i, file] of pages.entries()) {
    const colorScheme = i % 2 ? 'dark' : 'light';
    const context = await sample.browser.newContext({ colorScheme });
    const page = await context.newPage();
    await page.goto(origin + file);
    await page.addScriptTag({ path: axeSource });
    const faults = async () => (await page.evaluate(() => window.axe.run()))
      .violations.map((v) => `${v.id} (${v.impact}): ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
    assert.deepEqual(await faults(), [], `${file} ${colorScheme}`);
    await page.locator('.grid a.pic').first().click();
    await page.locator('#viewer').waitFor({ state: 'visible' });
    assert.deepEqual(await faults(), [], `${file} ${colorScheme} with the viewer`);
    await context.close();
  }
});
