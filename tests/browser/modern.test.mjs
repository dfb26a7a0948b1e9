// A gallery of the modern page style in headless Chromium: 25 pictures on three pages in
// two languages. Every page loads cleanly from disk; the viewer works by keyboard and
// swipe and keeps focus; a phone shows no sideways scrolling; Chromium takes the WebP
// files; axe-core finds no serious fault; without JavaScript the links lead to the
// pictures; typed texts show as text; a dark scheme darkens only the colours left to the
// system; a site that forbids inline script still gets the viewer's style. MODERN_SAMPLE
// names the program that writes it.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { createRequire } from 'node:module';
import { join, normalize } from 'node:path';
import { sampleGallery } from './chromium.mjs';

const require = createRequire(import.meta.url);
const axeSource = require.resolve('axe-core/axe.min.js');

const pages = { 'index.html': 12, 'pageA2.html': 12, 'pageA3.html': 1,
  'index2.html': 12, 'pageB2.html': 12, 'pageB3.html': 1 };
const hostileTitle = 'Tom\'s <b>"best"</b> & </script>';

const sample = sampleGallery(process.env.MODERN_SAMPLE, [], 'picturon-modern-');

async function open(file, options = {}) {
  const context = await sample.browser.newContext(options);
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  page.on('console', (message) => message.type() === 'error' && errors.push(message.text()));
  page.on('dialog', (dialog) => { errors.push('dialog: ' + dialog.message()); dialog.dismiss(); });
  await page.goto('file://' + join(sample.site, file));
  return { page, errors };
}

const viewer = (page) => page.locator('#viewer');
const heading = (page) => page.locator('#viewer h2').innerText();
const focusedTile = (page) => page.evaluate(() => document.activeElement.closest('li')?.id);

test('every page loads from disk without errors and shows its pictures', async () => {
  for (const [file, count] of Object.entries(pages)) {
    const { page, errors } = await open(file);
    await page.waitForLoadState('load');
    assert.equal(await page.locator('.grid a.pic').count(), count, file);
    const broken = await page.locator('.grid img').evaluateAll(
      (images) => images.filter((i) => i.complete && i.naturalWidth === 0).map((i) => i.src));
    assert.deepEqual(broken, [], file);
    assert.deepEqual(errors, [], file);
  }
});

test('the keyboard opens, moves and closes the viewer and focus comes back', async () => {
  const { page, errors } = await open('index.html');
  await page.keyboard.press('Tab'); // the skip link
  assert.equal(await page.evaluate(() => document.activeElement.className), 'skip');
  await page.keyboard.press('Enter');
  await page.keyboard.press('Tab'); // past the page links: the first picture comes after them
  while (!(await focusedTile(page))) await page.keyboard.press('Tab');
  assert.equal(await focusedTile(page), 'picture-1');
  await page.keyboard.press('Enter');
  await viewer(page).waitFor({ state: 'visible' });
  assert.equal(await heading(page), 'Photo 1');
  assert.match(page.url(), /#picture-1$/);
  await page.keyboard.press('ArrowRight');
  assert.equal(await heading(page), hostileTitle);
  assert.equal(await page.locator('#viewer .description').innerText(),
    '<img src=x onerror=alert(1)>\nשלום עולם');
  await page.keyboard.press('ArrowLeft');
  await page.keyboard.press('ArrowLeft'); // round to the last
  assert.equal(await heading(page), 'Photo 12');
  for (let i = 0; i < 5; ++i) { // focus stays inside while open
    await page.keyboard.press('Tab');
    assert.ok(await page.evaluate(() => document.getElementById('viewer').contains(document.activeElement)));
  }
  await page.keyboard.press('Escape');
  assert.ok(await viewer(page).isHidden());
  assert.equal(await focusedTile(page), 'picture-1');
  assert.doesNotMatch(page.url(), /#/);
  assert.deepEqual(errors, []);
});

test('an address naming a picture opens it, and a file without a title is named by its file', async () => {
  const { page, errors } = await open('index.html#picture-5');
  await viewer(page).waitFor({ state: 'visible' });
  assert.equal(await heading(page), 'Image5.jpg');
  assert.equal(await page.locator('#viewer .counter').innerText(), '5 / 12');
  assert.deepEqual(errors, []);
});

test('a phone shows no sideways scrolling and swipes move the viewer', async () => {
  for (const file of ['index.html', 'pageA3.html', 'index2.html']) {
    const { page, errors } = await open(file,
      { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    const wide = () => page.evaluate(() => document.documentElement.scrollWidth - window.innerWidth);
    assert.ok(await wide() <= 0, file);
    await page.locator('.grid a.pic').first().tap();
    await viewer(page).waitFor({ state: 'visible' });
    assert.ok(await wide() <= 0, file + ' with the viewer');
    if (file !== 'pageA3.html') {
      await page.evaluate(() => {
        const target = document.getElementById('viewer');
        const touch = (x) => [new Touch({ identifier: 1, target, clientX: x, clientY: 400 })];
        target.dispatchEvent(new TouchEvent('touchstart', { touches: touch(300), changedTouches: touch(300) }));
        target.dispatchEvent(new TouchEvent('touchend', { touches: [], changedTouches: touch(100) }));
      });
      assert.equal(await page.locator('#viewer .counter').innerText(), '2 / 12', file);
    }
    assert.deepEqual(errors, [], file);
  }
});

test('Chromium shows the WebP files, at the size the page declared', async () => {
  const { page } = await open('index.html');
  const first = page.locator('.grid img').first();
  await first.evaluate((img) => img.decode());
  assert.match(await first.evaluate((img) => img.currentSrc), /page1\/Image1(_org)?\.webp$/);
  const [width, height] = await first.evaluate((img) => [img.getAttribute('width'), img.getAttribute('height')]);
  assert.deepEqual([width, height], ['400', '266']);
  await first.click();
  const big = page.locator('#viewer img');
  await big.evaluate((img) => img.decode());
  assert.match(await big.evaluate((img) => img.currentSrc), /page1\/Image1_org\.webp$/);
});

test('axe-core finds no serious or critical fault, with the viewer closed and open', async () => {
  for (const file of ['index.html', 'pageB3.html']) {
    const { page } = await open(file);
    await page.addScriptTag({ path: axeSource });
    const serious = async () => (await page.evaluate(() => window.axe.run()))
      .violations.filter((v) => v.impact === 'serious' || v.impact === 'critical')
      .map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
    assert.deepEqual(await serious(), [], file);
    await page.locator('.grid a.pic').first().click();
    await viewer(page).waitFor({ state: 'visible' });
    assert.deepEqual(await serious(), [], file + ' with the viewer');
  }
});

test('every page offers the originals as one ZIP in its language', async () => {
  for (const [file, words] of [['index.html', 'Download all photos'], ['pageB3.html', 'Alle Fotos herunterladen']]) {
    const { page } = await open(file);
    const link = page.locator('footer a[download]');
    assert.match(await link.innerText(), new RegExp(`^${words} \\(ZIP, \\d+([.,]\\d)? (KB|MB)\\)$`), file);
    assert.equal(await link.getAttribute('href'), 'originals.zip', file);
  }
});

test('without JavaScript a picture link leads to the enlarged picture', async () => {
  const { page } = await open('index.html', { javaScriptEnabled: false });
  await page.locator('.grid a.pic').nth(1).click();
  assert.match(page.url(), /page1\/Image2_org\.jpg$/);
});

test('typed texts show as text and run nothing', async () => {
  const { page, errors } = await open('index.html');
  assert.equal(await page.title(), 'Summer "trip" <2024> & </script> (1/3)');
  assert.equal(await page.locator('h1').innerText(), 'Summer "trip" <2024> & </script>');
  assert.equal(await page.locator('#picture-2 .title').innerText(), hostileTitle);
  assert.equal(await page.locator('#picture-2 img').getAttribute('alt'), hostileTitle);
  assert.equal(await page.locator('.copyright').innerText(), '© Tom & Ann');
  assert.equal(await page.locator('script').count(), 1);
  assert.deepEqual(errors, []);
});

test('a dark scheme darkens the colours left to the system and keeps those chosen', async () => {
  const background = (page, selector) =>
    page.locator(selector).first().evaluate((e) => getComputedStyle(e).backgroundColor);
  for (const [colorScheme, tile] of [['light', 'rgb(255, 255, 255)'], ['dark', 'rgb(42, 42, 42)']]) {
    const { page } = await open('index.html', { colorScheme });
    assert.equal(await background(page, '.tile'), tile, colorScheme);
    assert.equal(await background(page, 'main'), 'rgb(243, 244, 246)', colorScheme);
    assert.equal(await background(page, '.top'), 'rgb(31, 42, 55)', colorScheme);
  }
});

// The rest of the style sheet is switched on by gallery.js: on a site that forbids inline
// script, and when the sheet arrives only after the script has run.
test('the viewer is styled however the style sheet and the script arrive', async () => {
  for (const { policy, cssDelay } of [
    { policy: "script-src 'self'; style-src 'self' 'unsafe-inline'", cssDelay: 0 },
    { policy: '', cssDelay: 1500 },
  ]) {
    const server = createServer(async (request, response) => {
      const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname));
      try {
        const body = await readFile(join(sample.site, path));
        const type = path.endsWith('.html') ? 'text/html; charset=utf-8'
          : path.endsWith('.css') ? 'text/css' : path.endsWith('.js') ? 'text/javascript' : '';
        if (path.endsWith('.css')) await new Promise((resolve) => setTimeout(resolve, cssDelay));
        response.writeHead(200, { 'Content-Type': type,
          ...(policy ? { 'Content-Security-Policy': policy } : {}) });
        response.end(body);
      } catch {
        response.writeHead(404);
        response.end();
      }
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    const context = await sample.browser.newContext();
    try {
      const page = await context.newPage();
      await page.goto(`http://127.0.0.1:${server.address().port}/index.html`,
        { waitUntil: 'domcontentloaded' });
      await page.waitForLoadState('load');
      await page.locator('.grid a.pic').first().click();
      await page.waitForFunction(() => !document.getElementById('viewer').hidden);
      assert.equal(await viewer(page).evaluate((e) => getComputedStyle(e).position), 'fixed',
        policy || `style sheet ${cssDelay} ms late`);
    } finally {
      await context.close();
      server.close();
    }
  }
});
