// The browser page end to end in headless Chromium: the page's screens are
// the replay's for the same keys, prompt by prompt, for whole games; the
// theme's notes are the music player's; the canvas shows the font's glyphs.
//
//   node web_test.js CASE    (CTest runs each case; see CMakeLists.txt)
'use strict';
const assert = require('assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const h = require('./harness');
const { serve } = require('../../programs/web/serve');

const GOLDEN = path.join(__dirname, '..', 'golden', 'cases');
const golden = (name) => fs.readFileSync(path.join(GOLDEN, `${name}.keys`), 'utf8');
const goldenSeed = (name) => Number(/^seed (\d+)/m.exec(fs.readFileSync(path.join(GOLDEN, `${name}.args`), 'utf8'))[1]);

// The editing keys, characters through the code page table (é has a code,
// € has none: the bell) and keys without a meaning, on the way to a game.
const EDITOR_KEYS = '\nn\n' +
  'wqlk{Left}{Left}{Bksp}a{End}{Home}{Del}w{End}  x{Bksp}{Bksp}{Bksp}\n' +
  'st{Ins}x{Left}{Del}{Ins}atus{Home}{CtrlRight}{CtrlLeft}{CtrlEnd}é€{Up}{Down}\n' +
  'gun{Tab}x{Esc}sta{Right}{Right}tus\n' +
  'end\n\n';

// Plays `keys` on the page and on the replay, from the same seed and time.
async function game(site, keys, seed, { data, afterKey, steps, before } = {}) {
  const time = h.timeForSeed(seed);
  const events = h.replay(keys, time, data);
  const browser = await h.browser();
  try {
    const page = await h.openGame(browser, site, { time });
    if (before) await before(page);
    const s = await h.playAndCompare(page, keys, events, { afterKey, steps });
    const end = h.endOf(events);
    assert.ok(end, 'the replay ends the program');
    assert.strictEqual(s.ended, end.status, 'the exit status');
    h.expectScreen(await h.screen(page), end, 'the last screen');
    assert.deepStrictEqual(page.problems, [], 'errors on the page');
    assert.ok((await h.state(page)).focused, 'the keys (Tab among them) left the focus where the keys go');
    return page;
  } finally {
    await browser.close();
  }
}

// A new page whose request for the file at `held` (a path) waits for
// release(), and the paths it asked for, in order.
async function holding(browser, held) {
  const page = await browser.newPage();
  await page.setRequestInterception(true);
  let release;
  const gate = new Promise((resolve) => { release = resolve; });
  const asked = [];
  page.on('request', async (request) => {
    const name = new URL(request.url()).pathname;
    asked.push(name);
    if (name === held) await gate;
    request.continue();
  });
  return { page, release, asked };
}

// The site without one of its files, as a host would serve it.
function siteWithout(file) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'drovak-site-'));
  for (const name of fs.readdirSync(h.SITE)) {
    if (name !== h.served(file)) fs.copyFileSync(path.join(h.SITE, name), path.join(dir, name));
  }
  return dir;
}

// The replay's picture directory without one picture.
function dataWithout(file) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'drovak-data-'));
  for (const name of ['DROVAK!.SCR', 'endvak.scr']) {
    if (name !== file) fs.copyFileSync(path.join(h.DATA, name), path.join(dir, name));
  }
  return dir;
}

const CASES = {
  victory: (site) => game(site, golden('game-victory'), goldenSeed('game-victory')),
  death: (site) => game(site, golden('game-death-by-blow'), goldenSeed('game-death-by-blow')),
  quit: (site) => game(site, golden('game-first-pass-quit'), goldenSeed('game-first-pass-quit')),
  // The line editor's keys, and its cursor: an underline, a block in insert
  // mode, which Ins switches and the moving keys, Esc and Enter switch off.
  async editor(site) {
    let insert = false;
    let blocks = 0;
    const switchesOff = new Set(['Left', 'Right', 'Home', 'End', 'CtrlLeft', 'CtrlRight', 'CtrlEnd', 'Esc', 'Enter']);
    await game(site, EDITOR_KEYS, 17, {
      async afterKey(key, page) {
        if (key.name === 'Ins') insert = !insert;
        if (switchesOff.has(key.name)) insert = false;
        const { shape } = await h.screen(page);
        if (shape === 'hidden') return;  // not in a line
        assert.strictEqual(shape, insert ? 'block' : 'underline', `the cursor after {${key.name || key.char}}`);
        if (shape === 'block') ++blocks;
      },
    });
    assert.ok(blocks >= 2, 'the block cursor showed');
  },
  // A site put up without its closing picture: the same fatal report as the
  // terminal's, its key, and the report left standing.
  async fatal(site, server) {
    const dir = siteWithout('endvak.scr');
    const bare = await serve(dir);
    try {
      await game(bare.url, '\nn\nend\n\nk', 0, { data: dataWithout('endvak.scr') });
    } finally {
      bare.close();
      fs.rmSync(dir, { recursive: true, force: true });
    }
  },
  async banner(site) {
    const events = h.replay('', h.timeForSeed(0));
    const browser = await h.browser();
    try {
      const page = await h.openGame(browser, site, { time: h.timeForSeed(0) });
      const s = await h.state(page);
      assert.strictEqual(s.inputs, 1, 'the banner waits for Return');
      h.expectScreen(await h.screen(page), events.find((e) => e.event === 'wait'), 'the banner');
      // Waiting for a key, the game sleeps: nothing wakes it but a key.
      await new Promise((resolve) => setTimeout(resolve, 1000));
      assert.strictEqual((await h.state(page)).wakes, s.wakes, 'the game woke while nothing happened');
    } finally {
      await browser.close();
    }
  },
};

// The entries of the replay's music events, as drovak-replay music gives them
// for the same texts, and the events' texts.
function musicOf(events) {
  const texts = events.filter((e) => e.event === 'music').map((e) => e.text);
  const played = h.replayMusic(texts);
  assert.ok(played.every((e) => e.event === 'music'), 'drovak-replay music reads every text');
  return { texts, entries: played.flatMap((e) => e.entries) };
}

// The replay's events up to the instructions' question, Return typed at the
// banner, and the theme's entries among them.
function opening(time) {
  const events = h.replay('\n', time);
  const waits = events.filter((e) => e.event === 'wait');
  return { events, theme: musicOf(events.slice(0, events.indexOf(waits[1]))) };
}

// The audio's chunks each queued before it is due, each starting where the one before ends.
function expectBackToBack(chunks, rate) {
  chunks.forEach((chunk, i) => {
    assert.ok(chunk.now < chunk.at, `chunk ${i + 1} queued at ${chunk.now} s for ${chunk.at} s`);
    if (i > 0) {
      const gap = chunk.at - (chunks[i - 1].at + chunks[i - 1].frames / rate);
      assert.ok(Math.abs(gap) < 1e-6, `chunk ${i + 1} starts ${gap} s after the one before ends`);
    }
  });
}

// The page's notes are the entries, each starting within a sample of where
// the entries before it end, however many came before: no drift. (The
// fraction of a sample left over by the entry before the first, the bell's,
// carries into them.)
function expectNotes(notes, rate, entries, what, { timing = true } = {}) {
  assert.ok(notes.length >= entries.length, `${what}: the page took ${notes.length} entries of ${entries.length}`);
  let ticks = 0;
  const first = notes[0].sample;
  entries.forEach((want, i) => {
    const got = notes[i];
    assert.deepStrictEqual({ kind: got.kind, ticks: got.ticks, hz: want.kind === 'note' ? got.hz : undefined },
                           { kind: want.kind, ticks: want.ticks, hz: want.hz }, `${what}: entry ${i + 1}`);
    const due = first + ticks * 2048 * rate / 1193180;
    if (timing) assert.ok(Math.abs(got.sample - due) < 1, `${what}: entry ${i + 1} starts at sample ${got.sample}, due at ${due}`);
    ticks += want.ticks;
  });
  return ticks * 2048 / 1193180;
}

async function pressReturn(page) {
  await h.type(page, { name: 'Enter' });
  await h.settle(page);
}

// Renders cells with the font as the PC would show them, and compares a
// screenshot of the canvas with it pixel for pixel (where the window shows
// it at other than one device pixel a pixel, the canvas's own pixels, which
// the browser scales). A blinking cell may be caught in either phase.
async function expectCanvasShows(page, shown, font) {
  const canvas = await page.$('#screen');
  const asDrawn = await canvas.evaluate((c) => c.getBoundingClientRect().width * devicePixelRatio === 640);
  const shot = asDrawn ? await canvas.screenshot({ encoding: 'base64' })
                       : (await canvas.evaluate((c) => c.toDataURL('image/png'))).split(',')[1];
  const faults = await page.evaluate(async (png, cells, fontBytes) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + png;
    await image.decode();
    if (image.width !== 640 || image.height !== 400) return [`the screenshot is ${image.width}x${image.height}`];
    const scratch = document.createElement('canvas');
    scratch.width = 640;
    scratch.height = 400;
    const context = scratch.getContext('2d');
    context.drawImage(image, 0, 0);
    const pixels = context.getImageData(0, 0, 640, 400).data;
    const palette = [0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
                     0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF];
    const faults = [];
    for (let cell = 0; cell < 2000 && faults.length < 5; ++cell) {
      const code = cells.codes[cell];
      const attr = cells.attrs[cell];
      const fg = palette[attr & 15];
      const bg = palette[(attr >> 4) & 7];
      const phases = (attr & 0x80) ? [true, false] : [true];
      const matches = phases.some((visible) => {
        for (let y = 0; y < 16; ++y) {
          const bits = visible ? fontBytes[code * 16 + y] : 0;
          for (let x = 0; x < 8; ++x) {
            const want = (bits >> (7 - x)) & 1 ? fg : bg;
            const at = (((Math.floor(cell / 80) * 16 + y) * 640) + (cell % 80) * 8 + x) * 4;
            const got = (pixels[at] << 16) | (pixels[at + 1] << 8) | pixels[at + 2];
            if (got !== want) return false;
          }
        }
        return true;
      });
      if (!matches) faults.push(`row ${Math.floor(cell / 80) + 1} column ${cell % 80 + 1} (code ${code}, attribute ${attr})`);
    }
    return faults;
  }, shot, shown, Array.from(font));
  assert.deepStrictEqual(faults, [], 'cells the canvas does not show as the font draws them');
}

Object.assign(CASES, {
  // Text pasted at the banner is typed as keys, every one kept while the
  // game is busy with the ones before: the prompts it passes by are the
  // replay's, and so is the one where it stops.
  async paste(site) {
    const keys = '\nn\nwalk\nstatus\n';
    const time = h.timeForSeed(17);
    const events = h.replay(keys, time);
    const waits = events.filter((e) => e.event === 'wait');
    const browser = await h.browser();
    try {
      const page = await h.openGame(browser, site, { time });
      await page.evaluate((text) => {
        const data = new DataTransfer();
        data.setData('text/plain', text);
        document.getElementById('keys').dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
      }, keys.replace(/\n/g, '\r\n'));
      await h.settle(page);
      const s = await h.state(page);
      assert.strictEqual(s.inputs, waits.length, 'the prompts the pasted lines reached');
      h.expectScreen(await h.screen(page), waits[waits.length - 1], 'the prompt after the pasted lines');
    } finally {
      await browser.close();
    }
  },

  // A browser that refuses to sound even after the visitor's key: the theme
  // keeps its time silently on the page's clock instead of holding the game.
  async 'audio-refused'(site) {
    const time = h.timeForSeed(0);
    const browser = await h.browser();
    try {
      const page = await h.openGame(browser, site, {
        time, virtualTime: false,
        before: () => { AudioContext.prototype.resume = () => new Promise(() => {}); },
      });
      await h.type(page, { name: 'Enter' });
      await new Promise((resolve) => setTimeout(resolve, 2500));
      const s = await h.state(page);
      assert.deepStrictEqual(page.problems, [], 'errors on the page');
      assert.strictEqual(s.audio, 'suspended');
      const { notes } = await page.evaluate(() => window.drovak.notes());
      assert.ok(notes.length > 3, `the theme went on silently: ${notes.length} entries taken`);
    } finally {
      await browser.close();
    }
  },

  // scripts/web's server: the site's files from a directory given as it is
  // typed, the program with the type browsers compile as they load it, and
  // nothing from outside the site.
  async serve() {
    const server = await serve(path.relative(process.cwd(), h.SITE) || '.');
    try {
      const index = await fetch(server.url);
      assert.strictEqual(index.status, 200);
      assert.match(await index.text(), /<canvas id="screen"/);
      const wasm = await fetch(server.url + h.served('drovak.wasm'));
      assert.strictEqual(wasm.headers.get('content-type'), 'application/wasm');
      assert.strictEqual((await fetch(server.url + encodeURIComponent(h.served('DROVAK!.SCR')))).status, 200);
      for (const outside of ['%2e%2e/%2e%2e/CMakeLists.txt', '..%2f..%2fCMakeLists.txt', 'missing.scr', '%zz', '%00',
                             'index.html%00.png']) {
        assert.notStrictEqual((await fetch(server.url + outside)).status, 200, outside);
      }
      assert.strictEqual((await fetch(server.url)).status, 200, 'the server still serves after them');
    } finally {
      server.close();
    }
  },

  // A browser without WebAssembly is told so instead of showing a black box.
  async 'no-wasm'(site) {
    const browser = await h.browser();
    try {
      const page = await browser.newPage();
      await page.evaluateOnNewDocument(() => { delete window.WebAssembly; });
      await page.goto(site);
      assert.strictEqual(await page.$eval('#frame', (f) => f.textContent), 'Drovak needs a browser with WebAssembly.');
    } finally {
      await browser.close();
    }
  },

  // Everything a visitor's browser fetches stays small.
  async 'site-size'() {
    const zlib = require('zlib');
    let total = 0;
    for (const name of fs.readdirSync(h.SITE)) {
      total += zlib.gzipSync(fs.readFileSync(path.join(h.SITE, name)), { level: 9 }).length;
    }
    console.log(`the site: ${(total / 1024).toFixed(1)} KB gzipped`);
    assert.ok(total <= 600 * 1024, `the site is ${total} bytes gzipped`);
  },

  // The README's pictures of the page (not a test): the title picture during
  // the theme, and a turn in progress, on a desktop and on a phone.
  // node web_test.js screenshots DIR
  async screenshots(site) {
    const dir = process.argv[3];
    if (!dir) throw new Error('usage: node web_test.js screenshots DIR');
    const time = h.timeForSeed(17);
    const browser = await h.browser();
    try {
      const page = await h.openGame(browser, site, { time, virtualTime: false });
      await page.setViewport({ width: 1320, height: 880 });
      await h.type(page, { name: 'Enter' });
      await new Promise((resolve) => setTimeout(resolve, 1500));
      await page.screenshot({ path: path.join(dir, 'web-title.png') });
      const turn = await h.openGame(browser, site, { time });
      await turn.setViewport({ width: 1320, height: 880 });
      for (const key of h.parseKeys('\nn\nwalk\ngun\nstatus\nwa')) {
        await h.type(turn, key);
        await h.settle(turn);
      }
      await turn.screenshot({ path: path.join(dir, 'web-turn.png') });
      // The same turn on a phone held upright, its command keys below the screen.
      const phone = await h.openGame(browser, site, { time });
      await phone.setViewport({ width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
      await h.settle(phone);
      for (const key of h.parseKeys('\nn\nwalk\ngun\nstatus\nwa')) {
        await h.type(phone, key);
        await h.settle(phone);
      }
      await phone.screenshot({ path: path.join(dir, 'web-phone.png') });
    } finally {
      await browser.close();
    }
  },

  // The mute button silences the sound and the page remembers it on the next visit.
  async mute(site) {
    const browser = await h.browser();
    try {
      const time = h.timeForSeed(0);
      const page = await h.openGame(browser, site, { time, virtualTime: false });
      assert.strictEqual(await page.$eval('#mute', (b) => b.textContent), 'Sound on');
      await page.click('#mute');
      assert.strictEqual(await page.$eval('#mute', (b) => b.textContent), 'Sound off');
      assert.ok((await h.state(page)).muted);
      await page.reload();
      await h.settle(page);
      assert.strictEqual(await page.$eval('#mute', (b) => b.textContent), 'Sound off', 'after a new visit');
      // Return on the focused button presses it, and the game does not see it.
      await page.focus('#mute');
      await page.keyboard.press('Enter');
      await h.settle(page);
      assert.strictEqual(await page.$eval('#mute', (b) => b.textContent), 'Sound on', 'Return on the button');
      assert.strictEqual((await h.state(page)).inputs, 1, 'the game took the Return meant for the button');
      await page.reload();
      await h.settle(page);
      assert.strictEqual(await page.$eval('#mute', (b) => b.textContent), 'Sound on', 'unmuted on the next visit');
    } finally {
      await browser.close();
    }
  },

  // The theme as the page's speaker takes it: drovak-replay music's entries
  // for the theme's texts, back to back to the sample, 40.35 s long.
  async 'theme-notes'(site) {
    const time = h.timeForSeed(0);
    const { theme } = opening(time);
    const browser = await h.browser();
    try {
      const page = await h.openGame(browser, site, { time });
      await pressReturn(page);
      const { rate, notes } = await page.evaluate(() => window.drovak.notes());
      const seconds = expectNotes(notes, rate, theme.entries, 'the theme');
      assert.strictEqual(notes.length, theme.entries.length, 'entries beyond the theme');
      assert.ok(Math.abs(seconds - 40.35) < 0.005, `the theme lasts ${seconds} s`);
      console.log(`the theme: ${theme.entries.length} entries, ${seconds.toFixed(3)} s at ${rate} Hz`);
    } finally {
      await browser.close();
    }
  },

  // A whole game's tunes (the theme, then the closing tune of 68.04 s) as
  // the replay's, and the last screen with a button to play again, which
  // starts over at the banner.
  async 'closing-and-again'(site) {
    const keys = golden('game-first-pass-quit');
    const time = h.timeForSeed(0);
    const events = h.replay(keys, time);
    const lastWait = events.filter((e) => e.event === 'wait').pop();
    const closing = musicOf(events.slice(events.indexOf(lastWait)));
    const all = musicOf(events);
    const browser = await h.browser();
    try {
      const page = await h.openGame(browser, site, { time });
      await h.playAndCompare(page, keys, events);
      const { rate, notes } = await page.evaluate(() => window.drovak.notes());
      expectNotes(notes, rate, all.entries, 'the game', { timing: false });
      assert.strictEqual(notes.length, all.entries.length, 'entries beyond the game\'s tunes');
      const tail = notes.slice(notes.length - closing.entries.length);
      const seconds = expectNotes(tail, rate, closing.entries, 'the closing tune');
      assert.ok(Math.abs(seconds - 68.04) < 0.005, `the closing tune lasts ${seconds} s`);
      assert.ok(await page.$eval('#again', (b) => !b.hidden), 'the play-again button shows');
      h.expectScreen(await h.screen(page), h.endOf(events), 'the last screen');
      // With the keyboard alone: keys are the browser's once the program has
      // ended, so Tab reaches the button and Return presses it.
      let tabs = 0;
      const controls = await page.$$eval('button, input', (all) => all.length);
      while (!(await page.evaluate(() => document.activeElement && document.activeElement.id === 'again'))) {
        assert.ok(++tabs <= controls, 'Tab does not reach the play-again button');
        await page.keyboard.press('Tab');
      }
      await page.keyboard.press('Enter');
      await h.settle(page);
      const again = await h.state(page);
      assert.deepStrictEqual([again.inputs, again.ended], [1, null], 'a new game at the banner');
      h.expectScreen(await h.screen(page), events.find((e) => e.event === 'wait'), 'the banner again');
      assert.ok(await page.$eval('#again', (b) => b.hidden), 'the play-again button goes');
      // The same game again; at its end Return alone starts another (the
      // keyboard's, and on a touch screen the command keys'), and the button
      // is there for it as well.
      for (const how of h.DEVICE.hasTouch ? ['key', 'command key'] : ['key']) {
        await h.playAndCompare(page, keys, events);
        assert.ok(await page.$eval('#again', (b) => !b.hidden), 'the play-again button shows after the game');
        if (how === 'key') await page.keyboard.press('Enter');
        else await page.tap('#command-bar [data-key="Enter"]');
        await h.settle(page);
        const next = await h.state(page);
        assert.deepStrictEqual([next.inputs, next.ended], [1, null], `Return (the ${how}) on the last screen: a new game`);
        h.expectScreen(await h.screen(page), events.find((e) => e.event === 'wait'), `the banner after Return (the ${how})`);
        assert.ok(await page.$eval('#again', (b) => b.hidden), `the play-again button goes after Return (the ${how})`);
      }
    } finally {
      await browser.close();
    }
  },

  // Keys typed while the program still loads (its .wasm slow to come) are
  // kept for its first prompts, once each and in order.
  async 'early-keys'(site) {
    const keys = '\nn\n';
    const time = h.timeForSeed(0);
    const events = h.replay(keys, time);
    const waits = events.filter((e) => e.event === 'wait');
    const browser = await h.browser();
    try {
      const { page, release } = await holding(browser, `/${h.served('drovak.wasm')}`);
      await h.freezeClock(page, time);
      await page.goto(site, { waitUntil: 'domcontentloaded' });
      for (const key of h.parseKeys(keys)) await h.type(page, key);
      assert.strictEqual((await h.state(page)).running, false, 'the keys came before the program');
      release();
      await page.waitForFunction((n) => window.drovak.state().inputs === n && window.drovak.state().waiting,
                                 { timeout: h.TIMEOUT, polling: 10 }, waits.length);
      h.expectScreen(await h.screen(page), waits[waits.length - 1], 'the prompt after the keys typed while loading');
    } finally {
      await browser.close();
    }
  },

  // Windows of every size: the whole screen is in the window, never cut off
  // at an edge, and as large as it allows: crisp (a whole number of device
  // pixels a pixel) where such a scale fits and fills at least three
  // quarters of the room the controls leave; smoothed to the whole room
  // otherwise (a laptop's short window, a window smaller than the screen)
  // and on a touch screen held upright, which it fills across. Browser zoom shrinks the window in CSS pixels and raises the
  // device pixels a CSS pixel, as the viewports below do. (`wide`: the
  // device pixels across the screen takes at the least.)
  async window(site) {
    const browser = await h.browser();
    const phone = { isMobile: true, hasTouch: true };
    try {
      const page = await h.openGame(browser, site, { time: h.timeForSeed(0) });
      const windows = [
        { width: 800, height: 600, deviceScaleFactor: 1, scale: 1 },
        { width: 1400, height: 900, deviceScaleFactor: 1, scale: 2 },
        { width: 1000, height: 700, deviceScaleFactor: 1.5, scale: 2 },
        { width: 1920, height: 970, deviceScaleFactor: 1, scale: 2 },
        { width: 375, height: 667, deviceScaleFactor: 2, scale: 1 },
        // Laptops: only a screen 640 wide would fit whole, half their width.
        { width: 1366, height: 658, deviceScaleFactor: 1, scale: 'smooth', wide: 1000 },
        { width: 1440, height: 790, deviceScaleFactor: 1, scale: 'smooth', wide: 1000 },
        { width: 1536, height: 754, deviceScaleFactor: 1, scale: 'smooth', wide: 1000 },
        { width: 1366, height: 658, deviceScaleFactor: 2, scale: 3 },
        // 1366x658 at zoom 1.25, 2 and 3.
        { width: 1093, height: 526, deviceScaleFactor: 1.25, scale: 'smooth', wide: 1000 },
        { width: 683, height: 329, deviceScaleFactor: 2, scale: 'smooth', wide: 900 },
        { width: 455, height: 219, deviceScaleFactor: 3, scale: 'smooth', wide: 1000 },
        // Phones (a phone's page may zoom out to content wider than the window).
        { width: 390, height: 844, deviceScaleFactor: 3, ...phone, scale: 'smooth', wide: 1170 },
        { width: 844, height: 390, deviceScaleFactor: 3, ...phone, scale: 'smooth', wide: 1800 },
        { width: 375, height: 667, deviceScaleFactor: 2, ...phone, scale: 'smooth', wide: 750 },
        { width: 390, height: 844, deviceScaleFactor: 2, ...phone, scale: 'smooth', wide: 780 },
        { width: 667, height: 375, deviceScaleFactor: 3, ...phone, scale: 2 },
        // Smaller than the screen.
        { width: 500, height: 400, deviceScaleFactor: 1, scale: 'smooth' },
        { width: 360, height: 640, deviceScaleFactor: 1, scale: 'smooth' },
        { width: 900, height: 300, deviceScaleFactor: 1, scale: 'smooth' },
      ];
      for (const { scale, wide = 0, ...viewport } of windows) {
        await page.setViewport(viewport);
        if (viewport.isMobile) await h.settle(page);  // loaded afresh as a phone's page
        const at = await h.layout(page);
        const where = `a window of ${viewport.width}x${viewport.height} at ${viewport.deviceScaleFactor}`;
        const shown = h.expectLarge(at, where);
        if (scale === 'smooth') {
          assert.ok(at.smooth, `${where}: smoothed at ${shown.scale}`);
          const device = at.screen.width * at.ratio;
          assert.ok(device >= wide - 1, `${where}: ${device} device pixels wide, ${wide} expected`);
        } else {
          assert.ok(Math.abs(shown.scale - scale) < 1e-3, `${where}: ${shown.scale} device pixels a pixel, ${scale} expected`);
          assert.ok(!at.smooth, `${where}: crisp`);
        }
      }
      assert.deepStrictEqual(page.problems, [], 'errors on the page');
    } finally {
      await browser.close();
    }
  },

  // In real time, with the browser's audio: Return at the banner starts the
  // sound; the theme's chunks follow each other on the audio clock without a
  // gap, each queued before it is due; the canvas shows the title picture's
  // cells in the font's glyphs.
  async realtime(site) {
    const time = h.timeForSeed(0);
    const { events, theme } = opening(time);
    const title = events.find((e) => e.event === 'picture');
    const browser = await h.browser();
    try {
      const loading = Date.now();
      const page = await h.openGame(browser, site, { time, virtualTime: false, audioLog: true });
      console.log(`the banner stood on the canvas ${Date.now() - loading} ms after the page was asked for`);
      await h.type(page, { name: 'Enter' });
      await new Promise((resolve) => setTimeout(resolve, 2000));
      const shown = await h.screen(page);
      h.expectScreen({ ...shown, cursor: title.cursor }, title, 'the title picture during the theme');
      assert.strictEqual(shown.shape, 'hidden', 'the cursor during the theme');
      await expectCanvasShows(page, shown, fs.readFileSync(process.env.DROVAK_FONT));

      // The blinking characters of the picture blink at the PC's rate: shown
      // and hidden in turn, 16 frames of 70 Hz (229 ms) each.
      const blinking = shown.attrs.findIndex((a) => a & 0x80);
      assert.ok(blinking >= 0, 'the title picture has blinking characters');
      const phases = await page.evaluate(async (cell) => {
        const context = document.getElementById('screen').getContext('2d');
        const seen = [];
        const start = performance.now();
        while (performance.now() - start < 1000) {
          const pixels = context.getImageData((cell % 80) * 8, Math.floor(cell / 80) * 16, 8, 16).data;
          let lit = false;
          for (let i = 0; i < pixels.length; i += 4) lit = lit || pixels[i] + pixels[i + 1] + pixels[i + 2] > 0x180;
          if (seen.length === 0 || seen[seen.length - 1].lit !== lit) seen.push({ lit, at: performance.now() - start });
          await new Promise((resolve) => setTimeout(resolve, 10));
        }
        return seen;
      }, blinking);
      assert.ok(phases.length >= 4 && phases.length <= 6, `blink phases in 1 s: ${JSON.stringify(phases)}`);
      for (let i = 2; i < phases.length; ++i) {
        const length = phases[i].at - phases[i - 1].at;
        assert.ok(Math.abs(length - 16000 / 70) < 40, `a blink phase of ${length} ms`);
      }

      const chunks = await page.evaluate(() => window.drovak.audioLog());
      const { rate, notes } = await page.evaluate(() => window.drovak.notes());
      assert.ok(chunks.length > 40, `${chunks.length} chunks in 2 s`);
      expectBackToBack(chunks, rate);
      const heard = chunks[chunks.length - 1].now - chunks[0].at;
      assert.ok(heard > 1.5, `the audio clock ran ${heard} s of 2`);
      const taken = theme.entries.slice(0, notes.length);
      assert.ok(taken.length > 5, 'the theme began');
      expectNotes(notes, rate, taken, 'the theme so far');
      console.log(`${chunks.length} chunks of audio queued back to back, ${heard.toFixed(3)} s heard, ` +
                  `${notes.length} of the theme's entries taken at ${rate} Hz`);
      assert.deepStrictEqual(page.problems, [], 'errors on the page');
    } finally {
      await browser.close();
    }
  },
});

// In real time: the audio sleeps once nothing plays (the opening bell,
// started by a click, has ended) and wakes for the theme, whose chunks are
// each queued ahead of their time on its clock, back to back, the first
// one as soon as it would be after any silence: no gap, no late note.
Object.assign(CASES, {
  async 'audio-idle'(site) {
    const time = h.timeForSeed(0);
    const { theme } = opening(time);
    const browser = await h.browser();
    try {
      const page = await h.openGame(browser, site, { time, virtualTime: false, audioLog: true });
      await page.click('#screen');
      await page.waitForFunction(() => window.drovak.audioLog().length > 0, { timeout: h.TIMEOUT, polling: 10 });
      await page.waitForFunction(() => window.drovak.state().audio === 'suspended', { timeout: h.TIMEOUT, polling: 10 });
      const bell = await page.evaluate(() => window.drovak.audioLog());
      const { rate } = await page.evaluate(() => window.drovak.notes());
      const bellEnd = bell[bell.length - 1].at + bell[bell.length - 1].frames / rate;
      const asleepAt = await page.evaluate(() => window.drovak.audioTime());
      assert.ok(asleepAt >= bellEnd && asleepAt < bellEnd + 1, `asleep at ${asleepAt} s, the bell over at ${bellEnd} s`);
      await h.type(page, { name: 'Enter' });
      await new Promise((resolve) => setTimeout(resolve, 1500));
      assert.strictEqual((await h.state(page)).audio, 'running', 'awake for the theme');
      const chunks = (await page.evaluate(() => window.drovak.audioLog())).slice(bell.length);
      assert.ok(chunks.length > 30, `${chunks.length} chunks of the theme in 1.5 s`);
      assert.ok(chunks[0].at - chunks[0].now <= 0.031, `the theme's first chunk queued ${chunks[0].at - chunks[0].now} s ahead`);
      expectBackToBack(chunks, rate);
      const { notes } = await page.evaluate(() => window.drovak.notes());
      expectNotes(notes, rate, theme.entries.slice(0, notes.length), 'the theme so far', { timing: false });
      console.log(`the bell in ${bell.length} chunks, over at ${bellEnd.toFixed(3)} s; asleep at ${asleepAt.toFixed(3)} s; ` +
                  `the theme from ${chunks[0].at.toFixed(3)} s, queued at ${chunks[0].now.toFixed(3)} s`);
      assert.deepStrictEqual(page.problems, [], 'errors on the page');
    } finally {
      await browser.close();
    }
  },
});

// The page's loading: "Loading…" over the black screen while the program
// comes, its code asked for while drovak.js still comes, not after it (and
// once); a site without either file says so in words, with a button that
// tries again, which plays once the file is there.
Object.assign(CASES, {
  async loading(site) {
    const browser = await h.browser();
    try {
      const [js, wasm] = [`/${h.served('drovak.js')}`, `/${h.served('drovak.wasm')}`];
      const { page, release, asked } = await holding(browser, js);
      await page.evaluateOnNewDocument(() => { window.drovakTestHooks = { virtualTime: true }; });
      await page.goto(site, { waitUntil: 'domcontentloaded' });
      await page.waitForFunction((name) => performance.getEntriesByType('resource').some((r) => r.name.endsWith(name)),
                                 { timeout: h.TIMEOUT, polling: 10 }, wasm);
      assert.ok(asked.includes(wasm), `the program's code asked for while drovak.js comes: ${asked}`);
      assert.strictEqual(await page.$eval('#status', (s) => (s.hidden ? '' : s.innerText.trim())), 'Loading…');
      release();
      await h.settle(page);
      assert.ok(await page.$eval('#status', (s) => s.hidden), 'the word goes once the program runs');
      assert.deepStrictEqual(asked.filter((name) => name === wasm), [wasm], 'the code fetched once');
      const console = [];
      page.on('console', (message) => console.push(message.text()));
      await page.reload();
      await h.settle(page);
      assert.deepStrictEqual(console.filter((text) => /preload/i.test(text)), [], 'the browser\'s word on the preload');
    } finally {
      await browser.close();
    }
    const banner = h.replay('', h.timeForSeed(0)).find((e) => e.event === 'wait');
    for (const [file, words] of [['drovak.wasm', 'its program did not load'], ['drovak.js', 'drovak.js did not load']]) {
      const dir = siteWithout(file);
      const bare = await serve(dir);
      const other = await h.browser();
      try {
        const page = await other.newPage();
        await page.evaluateOnNewDocument(() => { window.drovakTestHooks = { virtualTime: true }; });
        await page.goto(bare.url);
        await page.waitForFunction(() => !document.getElementById('retry').hidden, { timeout: h.TIMEOUT, polling: 10 });
        assert.strictEqual(await page.$eval('#status-text', (p) => p.textContent), `The game could not start: ${words}.`);
        assert.ok(await page.$eval('#status', (s) => !s.hidden), `without ${file}: the words show`);
        fs.copyFileSync(path.join(h.SITE, h.served(file)), path.join(dir, h.served(file)));
        await page.click('#retry');
        await h.settle(page);
        assert.ok(await page.$eval('#status', (s) => s.hidden), `${file} back: the game runs`);
        h.expectScreen(await h.screen(page), banner, `${file} back: the banner`);
      } finally {
        await other.close();
        bare.close();
        fs.rmSync(dir, { recursive: true, force: true });
      }
    }
  },
});

// The cases played by touch, which play games as these do.
Object.assign(CASES, require('./touch_cases')({ game, golden, goldenSeed, EDITOR_KEYS }));
// The records: saved, watched, in a link, and the chosen seed.
Object.assign(CASES, require('./record_cases')({ golden, goldenSeed }));

// Run as a script it plays a case; required, it lends its games and sites.
module.exports = { game, siteWithout, golden, goldenSeed, EDITOR_KEYS };
if (require.main === module) h.runCase(CASES);

