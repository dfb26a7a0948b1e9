// Language names and the language, page and close words are plain words, yet gallery
// data files from anyone carry them: written as markup they would run script on the page
// or in the picture window. Each word below would set the document's title to the key
// it came from ("@" stands for it); every page shows the words as typed instead.
// PUBLISH_SAMPLE names the program that writes the galleries.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { sampleGallery } from './chromium.mjs';

const words = [
  "<img src=x onerror=document.title='@'>",
  "\"><script>document.title='@'</script>",
  "</script><script>document.title='@'</script>",
  "\\');document.title='@';//",
  "<svg onload=document.title='@'>",
];

const sample = sampleGallery(process.env.PUBLISH_SAMPLE, ['--words', ...words], 'picturon-words-');

// Once every picture, an injected one included, has loaded or failed, and its handlers ran.
const settled = (page) => page.waitForFunction(
  () => [...document.images].every((image) => image.complete), null, { timeout: 5000 });

for (const [n, word] of words.entries()) {
  for (const flags of [false, true]) {
    const gallery = `${n + 1}${flags ? '-flags' : ''}`;
    test(`${word} ${flags ? 'with flags ' : ''}stays text`, async () => {
      const typed = (key) => word.replaceAll('@', key);
      const problems = [];
      const page = await sample.browser.newPage();
      let file;
      page.on('pageerror', (error) => problems.push(`${file}: ${error.message}`));
      page.on('dialog', (dialog) => { problems.push(`${file}: dialog`); dialog.dismiss(); });
      for (const language of [1, 2]) {
        file = join(gallery, language === 1 ? 'index.html' : 'index2.html');
        await page.goto('file://' + join(sample.site, file));
        await settled(page);
        assert.equal(await page.title(), 'Words', `${file} ran a word as script`);
        const text = await page.locator('body').innerText();
        for (const key of [`PageWord${language}`, `LanguageWord${language}`])
          assert.ok(text.includes(typed(key)), `${file} shows ${key} as typed`);
        for (const name of [1, 2]) {
          if (flags) {
            assert.equal(await page.locator(`img[src="Language${name}.jpg"]`).getAttribute('alt'),
              typed(`Language${name}`), `${file}: flag of language ${name}`);
          } else {
            assert.ok(text.includes(typed(`Language${name}`)), `${file} shows Language${name}`);
          }
        }

        const [popup] = await Promise.all([
          page.waitForEvent('popup'), page.locator('#dasBild a').click()]);
        await popup.waitForLoadState();
        popup.on('pageerror', (error) => problems.push(`picture window: ${error.message}`));
        await settled(popup);
        assert.equal(await popup.title(), 'Words', `${file}: the picture window ran a word`);
        assert.equal(await popup.locator('a').innerText(), typed(`CloseWord${language}`));
        assert.equal(await page.title(), 'Words');
        await popup.close();
      }
      await page.close();
      assert.deepEqual(problems, []);
    });
  }
}
