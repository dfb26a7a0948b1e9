// A published gallery in headless Chromium: the page opens without script errors and
// shows its first picture; thumbnails, the pop-up, page links and the language switch
// work. PUBLISH_SAMPLE names the program that writes the sample gallery.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { sampleGallery, shownOnceChanged } from './chromium.mjs';

const sample = sampleGallery(process.env.PUBLISH_SAMPLE, [], 'picturon-site-');

async function open(file) {
  const page = await sample.browser.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  page.on('console', (message) => message.type() === 'error' && errors.push(message.text()));
  await page.goto('file://' + join(sample.site, file));
  return { page, errors };
}

const text = (page, id) => page.locator('#' + id).innerText();
const shown = (page) => page.locator('#dasBild img').getAttribute('src');

test('the first page shows its first picture and its texts', async () => {
  const { page, errors } = await open('index.html');
  assert.equal(await shown(page), 'page1/Image1.jpg');
  assert.equal(await text(page, 'derText'), 'Red <one>');
  assert.equal((await text(page, 'derSubtext')).trim(), 'First line it\'s "quoted"');
  assert.equal(await page.title(), 'Tom\'s "trip" \\ 2007');
  assert.deepEqual(errors, []);
});

test('a thumbnail changes the picture, title and description', async () => {
  const { page, errors } = await open('index.html');
  await page.locator('img[src="page1/tn_Image2.jpg"]').click();
  assert.equal(await shownOnceChanged(page, 'page1/Image2.jpg'), 'page1/Image2.jpg');
  assert.equal(await text(page, 'derText'), 'Green \\ two');
  assert.equal((await text(page, 'derSubtext')).trim(), 'Grass');
  assert.deepEqual(errors, []);
});

test('the picture opens its enlarged version in a window of its own', async () => {
  const { page, errors } = await open('index.html');
  const [popup] = await Promise.all([page.waitForEvent('popup'), page.locator('#dasBild a').click()]);
  await popup.waitForLoadState();
  assert.equal(await popup.locator('img').getAttribute('src'), 'page1/Image1_org.jpg');
  assert.equal(await popup.locator('h2').innerText(), 'Red <one>');
  assert.equal(await popup.locator('a').innerText(), 'Close \'it\'');
  assert.equal(await popup.title(), 'Tom\'s "trip" \\ 2007');
  assert.deepEqual(errors, []);
});

test('page links and the language switch lead to the right pages', async () => {
  const { page, errors } = await open('index.html');
  await page.locator('a', { hasText: /^2$/ }).click();
  assert.match(page.url(), /pageA2\.html$/);
  assert.equal(await shown(page), 'page2/Image1.jpg');
  assert.equal(await text(page, 'derText'), 'Blue page two');
  await page.locator('img[alt="Deutsch"]').click();
  assert.match(page.url(), /index2\.html$/);
  assert.equal(await text(page, 'derText'), 'Rot');
  assert.equal(await page.title(), 'Toms Reise');
  assert.deepEqual(errors, []);
});
