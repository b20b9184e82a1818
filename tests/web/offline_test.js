// The installed page: its manifest and icons as the browser reads them, the
// service worker's copy of the site played with no network at all, and the
// site's files named by their content so that versions never mix.
//
//   node offline_test.js CASE    (CTest runs each case; see CMakeLists.txt)
'use strict';
const assert = require('assert');
const crypto = require('crypto');
const fs = require('fs');
const os = require('os');
const path = require('path');
const h = require('./harness');
const { golden, goldenSeed } = require('./web_test');
const { versionSite, HASHED } = require('../../programs/web/version_site');

// Waits until the service worker has cached the site and controls the page.
async function installed(page) {
  await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
  if (!(await page.evaluate(() => !!navigator.serviceWorker.controller))) {
    await page.reload();
    await h.settle(page);
  }
  assert.ok(await page.evaluate(() => !!navigator.serviceWorker.controller), 'the service worker controls the page');
}

// The pixels of an image the site serves, as the page decodes it.
async function imagePixels(page, name) {
  return page.evaluate(async (url) => {
    const bitmap = await createImageBitmap(await (await fetch(url)).blob());
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const context = canvas.getContext('2d');
    context.drawImage(bitmap, 0, 0);
    return { width: bitmap.width, height: bitmap.height,
             data: Array.from(context.getImageData(0, 0, bitmap.width, bitmap.height).data) };
  }, name);
}

const CASES = {
  // The browser takes the page as an installable app: the manifest's name,
  // standalone display, black theme, and icons that are the title picture's
  // figure (rows 10-25, columns 25-56) as the page's canvas draws it.
  async install(site) {
    const time = h.timeForSeed(0);
    // A chromium of its own: the browser installs no app from a browser
    // context apart, which it takes for a private window.
    const browser = await h.launch();
    try {
      const page = await h.openGame(browser, site, { time, virtualTime: false });
      await installed(page);
      const client = await page.target().createCDPSession();
      const { errors, data } = await client.send('Page.getAppManifest');
      assert.deepStrictEqual(errors, [], 'the manifest as the browser reads it');
      const manifest = JSON.parse(data);
      assert.deepStrictEqual([manifest.name, manifest.display, manifest.theme_color, manifest.background_color],
                             ['Drovak!', 'standalone', '#000000', '#000000']);
      const { installabilityErrors } = await client.send('Page.getInstallabilityErrors');
      assert.deepStrictEqual(installabilityErrors, [], 'what keeps the page from being installed');

      await h.type(page, { name: 'Enter' });
      await page.waitForFunction(() => window.drovak.screen().codes.filter((code) => code === 219).length > 100,
                                 { timeout: h.TIMEOUT, polling: 50 });  // the picture's blocks
      const title = h.replay('\n', time).find((e) => e.event === 'picture');
      const shown = await h.screen(page);
      h.expectScreen({ ...shown, cursor: title.cursor }, title, 'the title picture');
      const canvas = await page.evaluate(() => Array.from(
        document.getElementById('screen').getContext('2d').getImageData(24 * 8, 9 * 16, 256, 256).data));
      const icons = manifest.icons.map((icon) => icon.sizes);
      assert.deepStrictEqual(icons, ['192x192', '512x512']);
      const large = await imagePixels(page, manifest.icons[1].src);
      assert.deepStrictEqual([large.width, large.height], [512, 512]);
      let compared = 0;
      for (let y = 0; y < 512; ++y) {
        for (let x = 0; x < 512; ++x) {
          const cell = (9 + Math.floor(y / 32)) * 80 + 24 + Math.floor(x / 16);
          if (shown.attrs[cell] & 0x80) continue;  // blinking: either phase on the canvas
          const at = ((y >> 1) * 256 + (x >> 1)) * 4;
          const want = canvas.slice(at, at + 3);
          const got = large.data.slice((y * 512 + x) * 4, (y * 512 + x) * 4 + 3);
          assert.deepStrictEqual(got, want, `the large icon at ${x},${y}`);
          ++compared;
        }
      }
      assert.ok(compared > 200000, `${compared} pixels of the icon compared`);
      const small = await imagePixels(page, manifest.icons[0].src);
      assert.deepStrictEqual([small.width, small.height], [192, 192]);
      const mean = (pixels) => [0, 1, 2].map((c) => pixels.data.filter((_, i) => i % 4 === c).reduce((a, b) => a + b) /
                                                    (pixels.width * pixels.height));
      mean(small).forEach((value, c) => assert.ok(Math.abs(value - mean(large)[c]) < 3,
                                                  `the small icon's colour ${c}: ${value}, the large one's ${mean(large)[c]}`));
      assert.deepStrictEqual(page.problems, [], 'errors on the page');
    } finally {
      await browser.close();
    }
  },

  // Loaded once, the page starts and plays a whole game with no network:
  // the browser offline and the site's server gone.
  async offline(site, server) {
    const keys = golden('game-first-pass-quit');
    const seed = goldenSeed('game-first-pass-quit');
    const time = h.timeForSeed(seed);
    const events = h.replay(keys, time);
    const browser = await h.browser();
    try {
      const page = await h.openGame(browser, site, { time });
      await installed(page);
      await page.setOfflineMode(true);
      server.close();
      assert.ok(await page.evaluate((url) => fetch(url + 'no-such-file').then(() => false, () => true), site),
                'the network is gone');
      await page.reload();
      await h.settle(page);
      const s = await h.playAndCompare(page, keys, events);
      const end = h.endOf(events);
      assert.strictEqual(s.ended, end.status, 'the exit status');
      h.expectScreen(await h.screen(page), end, 'the last screen');
      assert.deepStrictEqual(page.problems, [], 'errors on the page');
    } finally {
      await browser.close();
    }
  },

  // Every file but index.html and sw.js is named by its content; index.html
  // names only files that are there; the service worker caches exactly the
  // site. A new build replaces the changed files' names, and the version,
  // and leaves nothing of the old one behind.
  async 'site-versions'() {
    const files = fs.readdirSync(h.SITE).sort();
    for (const name of files.filter((file) => !['index.html', 'sw.js'].includes(file))) {
      const parts = HASHED.exec(name);
      assert.ok(parts, `${name} is named by its content`);
      const content = crypto.createHash('sha256').update(fs.readFileSync(path.join(h.SITE, name))).digest('hex');
      assert.strictEqual(parts[2], content.slice(0, 12), `${name}: its content's hash`);
    }
    const index = fs.readFileSync(path.join(h.SITE, 'index.html'), 'utf8');
    for (const [, reference] of index.matchAll(/(?:src|href)="([^"]+)"/g)) {
      assert.ok(files.includes(reference), `index.html refers to ${reference}, which the site lacks`);
    }
    const worker = fs.readFileSync(path.join(h.SITE, 'sw.js'), 'utf8');
    const cached = JSON.parse(/^const SITE = (.*);$/m.exec(worker)[1]);
    assert.deepStrictEqual(cached.sort(), ['./', ...files.filter((file) => file !== 'sw.js')].sort(),
                           'the service worker caches the whole site');

    const work = fs.mkdtempSync(path.join(os.tmpdir(), 'drovak-versions-'));
    try {
      const staging = path.join(work, 'staging');
      const out = path.join(work, 'site');
      fs.mkdirSync(staging);
      fs.writeFileSync(path.join(staging, 'index.html'),
                       '<link rel="manifest" href="manifest.webmanifest"><script src="a.js"></script><script src="b.js"></script>');
      fs.writeFileSync(path.join(staging, 'sw.js'), "const VERSION = 'unversioned';\nconst SITE = ['./'];\n");
      fs.writeFileSync(path.join(staging, 'manifest.webmanifest'), '{"icons": [{"src": "icon.png"}]}');
      fs.writeFileSync(path.join(staging, 'icon.png'), 'one icon');
      fs.writeFileSync(path.join(staging, 'a.js'), 'a');
      fs.writeFileSync(path.join(staging, 'b.js'), 'b');
      const first = versionSite(staging, out);
      fs.writeFileSync(path.join(staging, 'icon.png'), 'another icon');
      const second = versionSite(staging, out);
      assert.strictEqual(second.names['a.js'], first.names['a.js'], 'an unchanged file keeps its name');
      for (const changed of ['icon.png', 'manifest.webmanifest']) {
        assert.notStrictEqual(second.names[changed], first.names[changed], `${changed} changed`);
      }
      assert.notStrictEqual(second.version, first.version, 'a new version');
      assert.deepStrictEqual(fs.readdirSync(out).sort(), ['index.html', 'sw.js', ...Object.values(second.names)].sort(),
                             'the site holds the new version alone');
      assert.match(fs.readFileSync(path.join(out, 'sw.js'), 'utf8'), new RegExp(`const VERSION = '${second.version}';`));
      assert.ok(fs.readFileSync(path.join(out, second.names['manifest.webmanifest']), 'utf8').includes(second.names['icon.png']),
                'the manifest names the new icon');
    } finally {
      fs.rmSync(work, { recursive: true, force: true });
    }
  },
};

if (require.main === module) h.runCase(CASES);
