// Game records on the page: a game saved in the browser replays with
// drovak-replay --from to the screens the page showed; ?seed=N plays the
// replay's game of seed N. Lent to web_test.js, which runs them.
'use strict';
const assert = require('assert');
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const h = require('./harness');

// drovak-replay --from FILE: its events and its exit status.
function replayFrom(file) {
  let out;
  let status = 0;
  try {
    out = execFileSync(h.REPLAY, ['--from', file, '--data', h.DATA], { encoding: 'utf8', maxBuffer: 64 << 20 });
  } catch (error) {
    if (typeof error.status !== 'number') throw error;
    ({ stdout: out, status } = error);
    error.stderr && console.log(String(error.stderr).trim());
  }
  return { status, events: out.split('\n').filter((line) => line).map((line) => JSON.parse(line)) };
}

// Presses "Save game" and returns the file's name and path once it is
// whole, in a directory of its own.
async function save(page) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'drovak-saved-'));
  const cdp = await page.createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: dir });
  await page.click('#save');
  const deadline = Date.now() + h.TIMEOUT;
  for (;;) {
    const saved = fs.readdirSync(dir).filter((name) => !name.endsWith('.crdownload'));
    if (saved.length === 1) return { name: saved[0], file: path.join(dir, saved[0]), dir };
    assert.ok(Date.now() < deadline, `no file saved in ${dir}: ${fs.readdirSync(dir)}`);
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}

// Types the keys one at a time, noting the page's screen at each prompt it
// starts; `at(n)` runs after the n-th key.
async function playNoting(page, keys, at = async () => {}) {
  const shown = [await h.screen(page)];
  let inputs = (await h.state(page)).inputs;
  assert.strictEqual(inputs, 1, 'the banner is the first prompt');
  let n = 0;
  for (const key of h.parseKeys(keys)) {
    await h.type(page, key);
    await h.settle(page);
    const s = await h.state(page);
    if (s.inputs > inputs) {
      assert.strictEqual(s.inputs, inputs + 1, `prompt ${inputs + 1} passed by`);
      inputs = s.inputs;
      shown.push(await h.screen(page));
    }
    await at(++n, shown);
  }
  return shown;
}

// The replay's waits are the screens the page showed, one for one.
function expectWaits(events, shown, what) {
  const waits = events.filter((e) => e.event === 'wait');
  assert.strictEqual(waits.length, shown.length, `${what}: the replay's prompts and the page's`);
  waits.forEach((wait, i) => h.expectScreen(shown[i], wait, `${what}, prompt ${i + 1}`));
}

module.exports = ({ golden, goldenSeed }) => ({
  // A whole game saved in the middle and at its end: each record replays
  // with drovak-replay --from, its screen checks passing, to the screens the
  // page showed up to then; the whole one to the same end. Played on a seed
  // the address chose, at a time of day with another.
  async 'save-replays'(site) {
    const keys = golden('game-death-by-blow');
    const seed = goldenSeed('game-death-by-blow');
    const time = h.timeForSeed((seed + 100) % 256);
    const browser = await h.launch();
    try {
      const page = await h.openGame(browser, `${site}?seed=${seed}`, { time });
      const half = Math.floor(h.parseKeys(keys).length / 2);
      let partway = null;
      const shown = await playNoting(page, keys, async (n, screens) => {
        if (n === half) partway = { ...(await save(page)), shown: screens.slice() };
      });
      const whole = await save(page);
      assert.match(whole.name, /^drovak-2026-12-22-\d{4}\.rec$/, 'the saved file\'s name');
      const text = fs.readFileSync(whole.file, 'utf8');
      assert.match(text, /^drovak record 2\ngame \d+\.\d+\.\d+\n/, 'the record\'s first lines');
      assert.match(text, new RegExp(`^seed ${seed}$`, 'm'), 'the chosen seed in the record');

      const all = replayFrom(whole.file);
      assert.strictEqual(all.status, 0, 'drovak-replay --from on the whole game');
      expectWaits(all.events, shown, 'the whole game');
      const end = h.endOf(all.events);
      assert.ok(end, 'the replay ends the program');
      assert.strictEqual((await h.state(page)).ended, end.status, 'the exit status');
      h.expectScreen(await h.screen(page), end, 'the last screen');

      const part = replayFrom(partway.file);
      assert.strictEqual(part.status, 0, 'drovak-replay --from on the game saved part way');
      expectWaits(part.events, partway.shown, 'the game saved part way');
      assert.ok(part.events.some((e) => e.event === 'eof'), 'the game saved part way ends where its keys do');
      assert.deepStrictEqual(page.problems, [], 'errors on the page');
      for (const saved of [whole, partway]) fs.rmSync(saved.dir, { recursive: true, force: true });
    } finally {
      await browser.close();
    }
  },

  // ?seed=N plays the replay's game of seed N, whatever the clock says, and
  // every game of the visit does; an address's seed that is not one of 0 to
  // 255 is said so, and the clock's seed plays.
  async seed(site) {
    const keys = '\nn\nwalk\nstatus\nwalk\n';
    const clock = h.timeForSeed(17);
    const cases = [
      { query: '?seed=0', seed: 0 },
      { query: '?seed=255', seed: 255 },
      { query: '?seed=093', seed: 93 },
      { query: '?seed=256', seed: 17, refused: true },
      { query: '?seed=-1', seed: 17, refused: true },
      { query: '?seed=1e2', seed: 17, refused: true },
      { query: '?seed=', seed: 17, refused: true },
      { query: '', seed: 17 },
    ];
    const browser = await h.launch();
    try {
      for (const { query, seed, refused = false } of cases) {
        const events = h.replay(keys, clock, h.DATA, seed);
        const page = await h.openGame(browser, site + query, { time: clock });
        await h.playAndCompare(page, keys, events);
        const said = await page.$eval('#records', (r) => (r.hidden ? '' : document.getElementById('note').textContent));
        assert.strictEqual(said !== '', refused, `${query || 'no query'}: the page says ${JSON.stringify(said)}`);
        await page.close();
      }
    } finally {
      await browser.close();
    }
  },
});
