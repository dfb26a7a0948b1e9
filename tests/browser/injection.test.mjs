// Picture titles and descriptions that try to end the script string of a thumbnail's
// link through entities or percent escapes, which the browser decodes before the link's
// script runs: every link shows its texts as typed and no text runs as script.
// PUBLISH_SAMPLE names the program that writes the gallery.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { sampleGallery, shownOnceChanged } from './chromium.mjs';

// The texts the sample gives pictures 1, 2, ... as title and first description line.
const typed = [
  '%27-(document.title=%27file%27)-%27',
  '&#39;-(document.title=&#39;decimal&#39;)-&#39;',
  '&apos;-(document.title=&apos;named&apos;)-&apos;',
  '&#x27;-(document.title=&#x27;hex&#x27;)-&#x27;',
  '%26%2339;-(document.title=%26%2339;twice%26%2339;)-%26%2339;',
  '&amp;#39;-(document.title=&amp;#39;amp&amp;#39;)-&amp;#39;',
];

const sample = sampleGallery(process.env.PUBLISH_SAMPLE, ['--hostile'], 'picturon-hostile-');

test('every thumbnail link shows its texts as typed and runs none of them', async () => {
  const page = await sample.browser.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  page.on('console', (message) => message.type() === 'error' && errors.push(message.text()));
  page.on('dialog', (dialog) => { errors.push('dialog: ' + dialog.message()); dialog.dismiss(); });
  await page.goto('file://' + join(sample.site, 'index.html'));
  assert.equal(await page.title(), 'Hostile texts');

  const links = page.locator('a[href^="javascript:changeImage"]');
  assert.equal(await links.count(), typed.length);
  for (let i = typed.length - 1; i >= 0; --i) {
    await links.nth(i).click();
    const expected = `page1/Image${i + 1}.jpg`;
    assert.equal(await shownOnceChanged(page, expected), expected);
    assert.equal(await page.locator('#derText').innerText(), typed[i], `title ${i + 1}`);
    assert.equal((await page.locator('#derSubtext').innerText()).trim(), `${typed[i]} x%27`,
      `description ${i + 1}`);
    assert.equal(await page.title(), 'Hostile texts', `link ${i + 1} ran a text as script`);
  }

  const [popup] = await Promise.all([page.waitForEvent('popup'), page.locator('#dasBild a').click()]);
  await popup.waitForLoadState();
  assert.equal(await popup.locator('h2').innerText(), typed[0]);
  assert.equal(await popup.title(), 'Hostile texts');
  assert.equal(await popup.locator('a').innerText(), 'Schlie&szlig;en');
  assert.deepEqual(errors, []);
});
