// Game records on the page: a game saved in the browser replays with
// drovak-replay --from to the screens the page showed; a record made by the
// terminal's game, watched in the browser, shows the replay's screen at
// every wait; a whole game's link plays it again; watching's keys; records
// and links that are not games; ?seed=N plays the replay's game of seed N.
// Lent to web_test.js, which runs them.
'use strict';
const assert = require('assert');
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const h = require('./harness');

// A game recorded by the terminal's game, its input redirected:
//   drovak --seed 12 --record death-by-blow.rec < tests/golden/cases/game-death-by-blow.keys
const TERMINAL_RECORD = path.join(__dirname, 'records', 'death-by-blow.rec');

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
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: dir, browserContextId: page.browserContext().id });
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
    const s = await h.settle(page);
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

// The link's hash for a record, packed here as the page unpacks it.
function hashFor(text) {
  return '#watch=' + zlib.deflateRawSync(Buffer.from(text, 'utf8')).toString('base64url');
}

// The page's screens at the waits of the record it watched.
async function waitsShown(page) {
  return page.evaluate(() => window.drovak.waitsShown());
}

// Waits until the record being watched has ended.
async function watched(page) {
  await page.waitForFunction(() => {
    const s = window.drovak && window.drovak.state();
    return s && s.running && s.ended !== null;
  }, { timeout: h.TIMEOUT, polling: 10 });
  return h.state(page);
}

// The page's bottom line, as text.
async function bottomLine(page) {
  const { codes } = await h.screen(page);
  return String.fromCharCode(...codes.slice(24 * 80)).trimEnd();
}

// What the page says under its buttons.
async function said(page) {
  return page.$eval('#records', (r) => (r.hidden ? '' : document.getElementById('note').textContent));
}

// Once a watched record has ended (at its end, stopped, or where it stopped
// replaying, that line first): the page says so and how to go on, and offers
// no link, which is for a game played on the page.
async function expectWatchEnded(page, what, stoppedAt = null) {
  assert.strictEqual(await said(page), `Watching has ended${stoppedAt === null ? '' : `: ${stoppedAt}`}. ` +
                     'Return or Play again starts a game of your own, and Watch a game shows another record.',
                     `${what}: the note once watching has ended`);
  assert.ok(await page.$eval('#copy-link', (b) => b.hidden), `${what}: no link to the record watched`);
}

// Ways to give the page a record file to watch: the "Watch a game" button's
// file picker, and a file dropped on the page. Each loads the page afresh.
const GIVE = {
  async picker(page, file) {
    const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('#watch')]);
    await Promise.all([page.waitForNavigation(), chooser.accept([file])]);
  },
  async drop(page, file) {
    const text = fs.readFileSync(file, 'utf8');
    await Promise.all([page.waitForNavigation(), page.evaluate((text, name) => {
      const data = new DataTransfer();
      data.items.add(new File([text], name, { type: 'text/plain' }));
      document.getElementById('screen').dispatchEvent(new DragEvent('drop', { dataTransfer: data, bubbles: true, cancelable: true }));
    }, text, path.basename(file))]);
  },
};

module.exports = ({ golden, goldenSeed }) => ({
  // A record made by the terminal's game, given to the page (the button's
  // file picker, a file dropped on it) while a game is being played there:
  // the page shows the replay's screen at every wait of it, and its end;
  // the visitor's own game after it gets its link.
  async 'watch-record'(site) {
    const replayed = replayFrom(TERMINAL_RECORD);
    assert.strictEqual(replayed.status, 0, 'drovak-replay --from on the terminal\'s record');
    const end = h.endOf(replayed.events);
    const ownKeys = golden('game-first-pass-quit');
    const ownGame = h.replay(ownKeys, h.timeForSeed(0));
    const browser = await h.browser();
    try {
      for (const [how, give] of Object.entries(GIVE)) {
        const page = await h.openGame(browser, site, { time: h.timeForSeed(0) });
        await h.type(page, { name: 'Enter' });
        await h.settle(page);
        // A game under way is given up only when the visitor says so.
        const asked = [];
        page.on('dialog', (dialog) => {
          asked.push(dialog.message());
          if (asked.length === 1) dialog.dismiss();
          else dialog.accept();
        });
        if (how === 'picker') {
          const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('#watch')]);
          await chooser.accept([TERMINAL_RECORD]);
        } else {
          await page.evaluate((text) => {
            const data = new DataTransfer();
            data.items.add(new File([text], 'game.rec', { type: 'text/plain' }));
            document.getElementById('screen').dispatchEvent(new DragEvent('drop', { dataTransfer: data, bubbles: true, cancelable: true }));
          }, fs.readFileSync(TERMINAL_RECORD, 'utf8'));
        }
        for (const deadline = Date.now() + h.TIMEOUT; asked.length === 0;) {
          assert.ok(Date.now() < deadline, `${how}: the page did not ask before giving up the game`);
          await new Promise((resolve) => setTimeout(resolve, 20));
        }
        const kept = await h.state(page);
        assert.deepStrictEqual([asked.length, kept.inputs, kept.watching], [1, 2, false], `${how}: the game kept when the visitor says no`);
        await give(page, TERMINAL_RECORD);
        assert.strictEqual(asked.length, 2, `${how}: asked again`);
        const s = await watched(page);
        assert.ok(s.watching, `${how}: watching`);
        expectWaits(replayed.events, await waitsShown(page), `${how}: the record watched`);
        assert.strictEqual(s.ended, end.status, `${how}: the exit status`);
        h.expectScreen(await h.screen(page), end, `${how}: the last screen`);
        await expectWatchEnded(page, how);
        assert.ok(await page.$eval('#again', (b) => !b.hidden), `${how}: the play-again button after the record`);
        assert.deepStrictEqual(page.problems, [], `${how}: errors on the page`);
        // Play again: a game of the visitor's own, at the banner, and its
        // link offered once it has ended.
        await page.click('#again');
        await h.settle(page);
        const again = await h.state(page);
        assert.deepStrictEqual([again.inputs, again.ended, again.watching], [1, null, false], `${how}: a new game after it`);
        assert.strictEqual(await said(page), '', `${how}: nothing said over a game of the visitor's own`);
        await h.playAndCompare(page, ownKeys, ownGame);
        assert.ok(await page.$eval('#copy-link', (b) => !b.hidden), `${how}: the link to the game played after the record`);
        await page.close();
      }
      // A record holding a key of code 0 (a NUL in its text, U+0000), its
      // checks left out: watched whole, not cut at the NUL.
      const withNul = fs.readFileSync(TERMINAL_RECORD, 'utf8').replace(/^check .*\n/gm, '').replace(/^(key \d+ \{Enter\}\n)/m, 'key 5 \u0000\n$1');
      const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'drovak-nul-'));
      fs.writeFileSync(path.join(dir, 'nul.rec'), withNul);
      const nul = replayFrom(path.join(dir, 'nul.rec'));
      fs.rmSync(dir, { recursive: true, force: true });
      assert.strictEqual(nul.status, 0, 'drovak-replay --from on the record with a NUL');
      const page = await h.openGame(browser, site + hashFor(withNul), { time: h.timeForSeed(0) });
      const s = await watched(page);
      expectWaits(nul.events, await waitsShown(page), 'the record with a key of code 0');
      const nulEnd = h.endOf(nul.events) || nul.events.find((e) => e.event === 'eof');
      assert.strictEqual(s.ended, nulEnd.status || 0, 'the exit status of the record with a NUL');
      h.expectScreen(await h.screen(page), nulEnd, 'the last screen of the record with a NUL');
    } finally {
      await browser.close();
    }
  },

  // A whole game played on the page, its link copied once it has ended: the
  // link stays under 2,000 characters, and opened it plays the game to the
  // same screens, prompt by prompt, and the same end.
  async 'watch-link'(site) {
    const keys = golden('game-victory');
    const time = h.timeForSeed(goldenSeed('game-victory'));
    const browser = await h.browser();
    try {
      const page = await h.openGame(browser, site, { time });
      assert.ok(await page.$eval('#copy-link', (b) => b.hidden), 'no link while the game is played');
      const shown = await playNoting(page, keys);
      const end = await h.screen(page);
      const { ended } = await h.state(page);
      assert.notStrictEqual(ended, null, 'the game ended');
      await browser.overridePermissions(new URL(site).origin, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
      await page.click('#copy-link');
      await page.waitForFunction(() => !document.getElementById('link').hidden, { timeout: h.TIMEOUT, polling: 10 });
      const link = await page.$eval('#link', (field) => field.value);
      assert.ok(link.startsWith(site + '#watch='), `the link: ${link.slice(0, 80)}`);
      assert.ok(link.length < 2000, `the link to a whole game is ${link.length} characters`);
      assert.strictEqual(await page.evaluate(() => navigator.clipboard.readText()), link, 'the link on the clipboard');
      assert.match(await said(page), /copied/);
      // Typed at a person's rhythm (a tenth of a second to two thirds of a
      // second a key, up to three seconds more before a Return), whose times
      // pack less well than a test's even ones, the game's link is as short.
      const saved = await page.evaluate(() => {
        const pointer = Module._drovak_web_record();
        return new TextDecoder().decode(Module.HEAPU8.subarray(pointer, pointer + Module._drovak_web_record_size()));
      });
      let random = 17;
      const next = (n) => { random = (random * 1103515245 + 12345) % 2147483648; return random % n; };
      const human = saved.replace(/^key \d+ (.*)$/gm, (line, key) => `key ${60 + next(600) + (key === '{Enter}' ? next(3000) : 0)} ${key}`);
      const humanLink = site + await page.evaluate((text) => window.DrovakRecords.linkHash(text), human);
      assert.ok(humanLink.length < 2000, `the link to a whole game typed by a person is ${humanLink.length} characters`);
      console.log(`a victory of ${shown.length} prompts in a link of ${link.length} characters, ${humanLink.length} at a person's rhythm`);

      const other = await browser.newPage();
      const problems = [];
      other.on('pageerror', (error) => problems.push(error.message));
      await h.freezeClock(other, h.timeForSeed(0));
      await other.goto(link);
      const s = await watched(other);
      assert.ok(s.watching, 'the link is watched');
      const seen = await waitsShown(other);
      assert.strictEqual(seen.length, shown.length, 'the prompts the link showed');
      seen.forEach((screen, i) => {
        for (const part of ['codes', 'attrs', 'cursor']) {
          assert.deepStrictEqual(screen[part], shown[i][part], `prompt ${i + 1} of the link: the ${part}`);
        }
      });
      assert.strictEqual(s.ended, ended, 'the exit status');
      assert.deepStrictEqual((await h.screen(other)).codes, end.codes, 'the last screen');
      await expectWatchEnded(other, 'the link');
      assert.deepStrictEqual(problems, [], 'errors on the page');
    } finally {
      await browser.close();
    }
  },

  // Watching's keys in real time, on the terminal's record with a minute
  // between its keys: Space pauses (said on the bottom line) and resumes; +
  // and - change the speed between 1/4x and 16x, shown on the bottom line
  // while it changes and gone after; Right types the next key at once,
  // skipping to the next wait; q stops, the screen left as it stood.
  async 'watch-keys'(site) {
    const slow = fs.readFileSync(TERMINAL_RECORD, 'utf8').replace(/^key \d+ /gm, 'key 60000 ');
    const waits = replayFrom(TERMINAL_RECORD).events.filter((e) => e.event === 'wait');
    const browser = await h.browser();
    try {
      const page = await browser.newPage();
      await h.freezeClock(page, h.timeForSeed(0), { virtualTime: false });
      await page.goto(site + hashFor(slow));
      await page.click('#screen');  // the sound starts, and the game with it
      await page.waitForFunction(() => window.drovak && window.drovak.state().inputs === 1, { timeout: h.TIMEOUT, polling: 10 });
      assert.match(await said(page), /Space pauses/, 'the page tells the keys of watching');
      const banner = waits[0].text[24].trimEnd();
      const press = async (key) => {
        await page.keyboard.press(key);
        return bottomLine(page);
      };
      assert.match(await press(' '), /^ Paused at 1x +Space resumes/, 'Space pauses');
      assert.strictEqual(await press(' '), banner, 'Space resumes');
      const speeds = [['+', '2x'], ['+', '4x'], ['+', '8x'], ['+', '16x'], ['+', '16x'], ['-', '8x'], ['-', '4x'],
                      ['-', '2x'], ['-', '1x'], ['-', '1/2x'], ['-', '1/4x'], ['-', '1/4x'], ['+', '1/2x'], ['+', '1x']];
      for (const [key, speed] of speeds) {
        assert.match(await press(key), new RegExp(`^ Speed ${speed.replace('/', '\\/')} +\\+ faster`), `${key} to ${speed}`);
      }
      await page.waitForFunction((line) => String.fromCharCode(...window.drovak.screen().codes.slice(1920)).trimEnd() === line,
                                 { timeout: h.TIMEOUT, polling: 20 }, banner);
      assert.strictEqual((await h.state(page)).inputs, 1, 'still at the banner, its key a minute away');
      await page.keyboard.press('ArrowRight');
      await page.waitForFunction(() => window.drovak.state().inputs === 2, { timeout: h.TIMEOUT, polling: 10 });
      h.expectScreen(await h.screen(page), waits[1], 'the wait Right skipped to');
      await page.keyboard.press('q');
      const s = await watched(page);
      assert.strictEqual(s.ended, 0, 'q stops the watch as at the end of its keys');
      h.expectScreen(await h.screen(page), waits[1], 'the screen where q stopped');
      await expectWatchEnded(page, 'q');
    } finally {
      await browser.close();
    }
  },

  // Records and links that are not games to watch: the page says why under
  // its buttons and plays a game of its own. A record that no longer
  // replays is watched up to the wait that differs, and stops there with
  // the replay tool's line, status 3.
  async 'watch-refused'(site) {
    const record = fs.readFileSync(TERMINAL_RECORD, 'utf8');
    const cases = [
      { hash: '#watch=a%b', says: 'The link does not hold a game: it holds characters that are not a record\'s.' },
      { hash: '#watch=A', says: 'The link does not hold a game: it is cut short.' },
      { hash: '#watch=AAAA', says: 'The link does not hold a game: its record does not unpack.' },
      { hash: '#watch=' + zlib.deflateRawSync(Buffer.alloc(5 << 20, 0x20)).toString('base64url'),
        says: 'The link does not hold a game: its record is too large.' },
      { hash: '#watch=' + zlib.deflateRawSync(Buffer.from([0x64, 0xff, 0x0a])).toString('base64url'),
        says: 'The link does not hold a game: its record is not text.' },
      { hash: hashFor('hello\n'), says: /^That is not a game to watch: line 1: .+\.$/ },
      { hash: hashFor(record.replace(/^key (\d+) n$/m, 'key $1 {Walk}')),
        says: /^That is not a game to watch: line \d+, column \d+: unknown key name \{Walk\}\.$/ },
    ];
    const banner = h.replay('', h.timeForSeed(0)).find((e) => e.event === 'wait');
    const browser = await h.browser();
    try {
      for (const { hash, says } of cases) {
        const page = await h.openGame(browser, site + hash, { time: h.timeForSeed(0) });
        const what = `${hash.slice(0, 40)}`;
        const words = await said(page);
        if (says instanceof RegExp) assert.match(words, says, what);
        else assert.strictEqual(words, says, what);
        const s = await h.state(page);
        assert.deepStrictEqual([s.watching, s.inputs, s.ended], [false, 1, null], `${what}: a game of the visitor's own`);
        h.expectScreen(await h.screen(page), banner, `${what}: the banner`);
        await page.close();
      }

      // A dropped file that is not text, its name holding a terminal's
      // escape and a line end: the name is said with them escaped.
      {
        const page = await h.openGame(browser, site, { time: h.timeForSeed(0) });
        await page.evaluate(() => {
          const data = new DataTransfer();
          data.items.add(new File([new Uint8Array([0x64, 0xff, 0x0a])], 'game\x1b[2J\n\\.rec'));
          document.getElementById('screen').dispatchEvent(new DragEvent('drop', { dataTransfer: data, bubbles: true, cancelable: true }));
        });
        await page.waitForFunction(() => !document.getElementById('records').hidden, { timeout: h.TIMEOUT, polling: 20 });
        assert.strictEqual(await said(page), 'game\\x1b[2J\\x0a\\\\.rec is not a game record: it is not text.',
                           'the dropped file\'s name');
        await page.close();
      }

      // The fifth wait's check edited: the record stops there.
      const lines = record.split('\n');
      const fifth = lines.findIndex((line) => line.startsWith('check 5 '));
      lines[fifth] = 'check 5 00000000';
      const edited = lines.join('\n');
      const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'drovak-edited-'));
      const file = path.join(dir, 'edited.rec');
      fs.writeFileSync(file, edited);
      let line = '';
      try {
        execFileSync(h.REPLAY, ['--from', file, '--data', h.DATA], { encoding: 'utf8', stdio: ['ignore', 'ignore', 'pipe'] });
        assert.fail('drovak-replay replays the edited record');
      } catch (error) {
        assert.strictEqual(error.status, 3, 'drovak-replay on the edited record');
        line = String(error.stderr).trim();
      }
      const replayed = replayFrom(file).events;
      fs.rmSync(dir, { recursive: true, force: true });
      const page = await h.openGame(browser, site + hashFor(edited), { time: h.timeForSeed(0) });
      const s = await watched(page);
      assert.strictEqual(s.ended, 3, 'the status of a record that no longer replays');
      expectWaits(replayed, await waitsShown(page), 'the edited record');
      assert.strictEqual((await waitsShown(page)).length, 5, 'the waits shown: up to the one that differs');
      // The replay tool's line, of the record on the page and played by the game.
      const stoppedAt = 'the record:' + line.replace(/^drovak-replay: [^:]*:/, '').replace('drovak-replay ', 'drovak ');
      assert.match(stoppedAt, new RegExp(`^the record:${fifth + 1}: the screen at wait 5 is not the record's`));
      await expectWatchEnded(page, 'the edited record', stoppedAt);
    } finally {
      await browser.close();
    }
  },

  // A whole game saved in the middle and at its end: each record replays
  // with drovak-replay --from, its screen checks passing, to the screens the
  // page showed up to then; the whole one to the same end. Played on a seed
  // the address chose, at a time of day with another.
  async 'save-replays'(site) {
    const keys = golden('game-death-by-blow');
    const seed = goldenSeed('game-death-by-blow');
    const time = h.timeForSeed((seed + 100) % 256);
    const browser = await h.browser();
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
    const browser = await h.browser();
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
