// What the browser tests share: Debian's chromium driven by puppeteer-core,
// the page on a fixed clock, keys typed in the replay's key notation, and
// the replay's events for the same keys.
'use strict';
const assert = require('assert');
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');
const { serve } = require('../../programs/web/serve');

const SITE = process.env.DROVAK_SITE;
const REPLAY = process.env.DROVAK_REPLAY;
const DATA = process.env.DROVAK_DATA;
// Long enough for any prompt on virtual time; DROVAK_WEB_TIMEOUT (ms) for runs in real time.
const TIMEOUT = Number(process.env.DROVAK_WEB_TIMEOUT || 20000);

// The window the cases run in (DROVAK_WEB_DEVICE): a desktop's, a phone's
// held upright (touch, three device pixels a CSS pixel), a laptop's.
const DEVICES = {
  desktop: { width: 800, height: 600 },
  phone: { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
  laptop: { width: 1366, height: 658 },
};
const DEVICE_NAME = process.env.DROVAK_WEB_DEVICE || 'desktop';
const DEVICE = DEVICES[DEVICE_NAME];
if (!DEVICE) throw new Error(`DROVAK_WEB_DEVICE=${DEVICE_NAME}: one of ${Object.keys(DEVICES).join(' ')}`);

function findOnPath(names) {
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of names) {
      const file = path.join(dir, name);
      try {
        fs.accessSync(file, fs.constants.X_OK);
        return file;
      } catch (e) { /* not here */ }
    }
  }
  return null;
}

// The system's chromium; never a downloaded one.
function chromiumPath() {
  const executablePath = findOnPath(['chromium', 'chromium-browser']);
  if (!executablePath) throw new Error('chromium is not on PATH (scripts/install-deps.sh web installs it)');
  return executablePath;
}

// The command line of a headless chromium for the device's window, its
// profile in `profile`: puppeteer's own flags and ours, the same whether the
// browser is launched for a case or shared by a test run.
function chromiumArgs(profile) {
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`,
                `--window-size=${DEVICE.width},${DEVICE.height}`];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return args;
}

// The environment chromium runs in: the game's clock reads the local time.
const CHROMIUM_ENV = { ...process.env, TZ: 'UTC' };

// A fresh headless chromium of its own.
async function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'drovak-chromium-'));
  const browser = await puppeteer.launch({ executablePath: chromiumPath(), headless: true, args: chromiumArgs(profile),
                                           env: CHROMIUM_ENV, defaultViewport: DEVICE });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

// The browser a case runs in: a browser context of its own (its storage,
// cache, service workers, permissions and downloads apart from any other
// case's), in the chromium the test run shares among its cases for this
// device where there is one (DROVAK_WEB_BROWSER names the file
// shared_browser.js wrote its address to), or else in a chromium launched
// for the case. It opens pages like a browser; close() ends it.
async function browser() {
  const shared = process.env.DROVAK_WEB_BROWSER;
  let context = null;
  let chromium;
  if (shared) {
    const { endpoint } = JSON.parse(fs.readFileSync(shared, 'utf8'));
    // Only this case's own tabs, not those of the cases beside it.
    chromium = await puppeteer.connect({ browserWSEndpoint: endpoint, defaultViewport: DEVICE,
                                         targetFilter: (target) => context !== null && target.browserContext() === context });
  } else {
    chromium = await launch();
  }
  context = await chromium.createBrowserContext();
  const close = context.close.bind(context);
  context.close = async () => {
    await close();
    if (shared) await chromium.disconnect();
    else await chromium.close();
  };
  return context;
}

// The timer tick byte at a time of day, as the game computes it.
function tickByte(hours, minutes, seconds, hundredths) {
  const us = BigInt(((hours * 60 + minutes) * 60 + seconds) * 100 + hundredths) * 10000n;
  return Number((us * 1193180n / (65536n * 1000000n)) & 255n);
}

// A time of day shortly after noon at which the tick byte is `seed`.
function timeForSeed(seed) {
  for (let cs = 0; ; ++cs) {
    const t = { hours: 12, minutes: Math.floor(cs / 6000), seconds: Math.floor(cs / 100) % 60, hundredths: cs % 100 };
    if (tickByte(t.hours, t.minutes, t.seconds, t.hundredths) === seed) return t;
  }
}

function timeText(t) {
  const two = (n) => String(n).padStart(2, '0');
  return `${two(t.hours)}:${two(t.minutes)}:${two(t.seconds)}.${two(t.hundredths)}`;
}

// Opens the game with the page's clock stood still at `time` (as faketime
// does for the terminal tests) and, with virtualTime, waits that take none.
async function openGame(browser, site, { time, virtualTime = true, audioLog = false, before = null }) {
  const page = await browser.newPage();
  if (before) await page.evaluateOnNewDocument(before);
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  await freezeClock(page, time, { virtualTime, audioLog });
  await page.goto(site);
  page.problems = problems;
  await settle(page);
  await expectScreenSize(page);
  return page;
}

// The page's clock stood still at `time` from its next load on, and the test
// hooks it is to find (virtual time by default).
async function freezeClock(page, time, hooks = { virtualTime: true }) {
  await page.evaluateOnNewDocument((t, hooks) => {
    const fixed = new Date(2026, 11, 22, t.hours, t.minutes, t.seconds, t.hundredths * 10).getTime();
    const RealDate = Date;
    class FrozenDate extends RealDate {
      constructor(...args) {
        if (args.length === 0) super(fixed);
        else super(...args);
      }
      static now() { return fixed; }
    }
    window.Date = FrozenDate;
    window.drovakTestHooks = hooks;
  }, time, hooks);
}

// Where the screen and the page's controls lie in the window, in CSS pixels.
async function layout(page) {
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => resolve())));  // a resize is handled
  return page.evaluate(() => {
    const box = (element) => {
      const r = element.getBoundingClientRect();
      return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height };
    };
    const screen = document.getElementById('screen');
    const { clientWidth, clientHeight } = document.documentElement;
    return { screen: box(screen), controls: box(document.getElementById('controls')),
             window: [clientWidth, clientHeight], ratio: devicePixelRatio,
             smooth: getComputedStyle(screen).imageRendering === 'auto' };
  });
}

// The screen as large as the window allows, its controls beside it or
// below it, all of it in the window: on a phone it fills the width; on a
// desktop's or laptop's window it reaches the room's edge across or down,
// unless a whole number of device pixels a pixel (crisp) fits and falls
// short of that by no more than a quarter.
function expectLarge(at, where) {
  const { screen, controls, window: [width, height] } = at;
  const slack = 0.02;
  assert.ok(screen.left >= -slack && screen.top >= -slack && screen.right <= width + slack &&
            screen.bottom <= height + slack && controls.right <= width + slack && controls.bottom <= height + slack,
            `${where}: the screen and its controls lie in the window (${JSON.stringify(at)})`);
  assert.ok(Math.abs(screen.height * 1.6 - screen.width) < 1, `${where}: the screen keeps its shape`);
  const beside = controls.left >= screen.right - slack;
  const gap = 16;  // the controls' margins, 8 CSS pixels a side
  const room = beside ? [width - controls.width - gap, height] : [width, height - controls.height - gap];
  const most = Math.min(room[0] / 640, room[1] / 400) * 640;  // the widest screen that fits, in CSS pixels
  const scale = screen.width * at.ratio / 640;
  if (!at.smooth) {
    assert.ok(Math.abs(scale - Math.round(scale)) < 1e-3 && scale >= 1, `${where}: crisp at ${scale} device pixels a pixel`);
    assert.ok(screen.width >= most * 0.75 - 1, `${where}: crisp at ${screen.width} CSS pixels of ${most} that fit`);
  } else {
    assert.ok(screen.width >= most - 1, `${where}: smoothed to ${screen.width} CSS pixels, ${most} fit`);
  }
  return { scale, beside };
}

async function expectScreenSize(page) {
  const at = await layout(page);
  const where = `the ${DEVICE_NAME}'s window`;
  const { scale } = expectLarge(at, where);
  if (DEVICE_NAME === 'phone') {
    assert.ok(at.screen.width >= 0.9 * at.window[0], `${where}: the screen is ${at.screen.width} of ${at.window[0]} wide`);
  } else if (DEVICE_NAME === 'laptop') {
    // No whole scale but 1 fits: a screen 640 pixels wide would leave half the width unused.
    assert.ok(at.smooth && at.screen.width >= 960, `${where}: the screen is ${at.screen.width} wide at ${scale}`);
  } else {
    assert.ok(!at.smooth && scale === 1, `${where}: crisp at ${scale}`);
  }
}

async function state(page) {
  return page.evaluate(() => window.drovak.state());
}

// Waits until the game waits for a key with none left to read, or has
// ended, and returns its state then. A key is taken before the browser says
// it was typed, so the game has mostly settled already: one look tells.
async function settle(page) {
  const settled = () => {
    const s = window.drovak && window.drovak.state();
    return s && s.running && (s.waiting || s.ended !== null) ? s : null;
  };
  const now = await page.evaluate(settled).catch(() => null);  // null too where the page is being loaded afresh
  if (now) return now;
  const handle = await page.waitForFunction(settled, { timeout: TIMEOUT, polling: 10 });
  return handle.jsonValue();
}

// The key notation of drovak-replay: a newline is Enter, {Name} a special key, {{ a "{".
function parseKeys(text) {
  const keys = [];
  for (let i = 0; i < text.length;) {
    if (text[i] === '\n') { keys.push({ name: 'Enter' }); ++i; continue; }
    if (text.startsWith('{{', i)) { keys.push({ char: '{' }); i += 2; continue; }
    if (text[i] === '{') {
      const end = text.indexOf('}', i);
      keys.push({ name: text.slice(i + 1, end) });
      i = end + 1;
      continue;
    }
    const c = String.fromCodePoint(text.codePointAt(i));
    keys.push({ char: c });
    i += c.length;
  }
  return keys;
}

const PRESS = {
  Enter: ['Enter'], Bksp: ['Backspace'], Del: ['Delete'], Left: ['ArrowLeft'], Right: ['ArrowRight'],
  Home: ['Home'], End: ['End'], CtrlLeft: ['Control', 'ArrowLeft'], CtrlRight: ['Control', 'ArrowRight'],
  CtrlEnd: ['Control', 'End'], Esc: ['Escape'], Ins: ['Insert'], Tab: ['Tab'], Up: ['ArrowUp'], Down: ['ArrowDown'],
};

// Types one key as a visitor would: a real key event for the keys of a US
// keyboard, and text input (as a phone's keyboard or an input method gives
// it) for any other character.
async function type(page, key) {
  if (key.name) {
    const chord = PRESS[key.name];
    if (!chord) throw new Error(`unknown key {${key.name}}`);
    if (chord.length === 2) {
      await page.keyboard.down(chord[0]);
      await page.keyboard.press(chord[1]);
      await page.keyboard.up(chord[0]);
    } else {
      await page.keyboard.press(chord[0]);
    }
  } else if (/^[\x20-\x7e]$/.test(key.char)) {
    await page.keyboard.press(key.char);
  } else {
    await page.keyboard.sendCharacter(key.char);
  }
}

// The replay's events for the keys, at the time of day and with its seed
// (or another one).
function replay(keysText, time, data = DATA, seed = tickByte(time.hours, time.minutes, time.seconds, time.hundredths)) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'drovak-keys-'));
  const file = path.join(dir, 'game.keys');
  fs.writeFileSync(file, keysText);
  try {
    const out = execFileSync(REPLAY, ['--seed', String(seed),
                                      '--time', timeText(time), '--data', data, '--keys', file],
                             { encoding: 'utf8', maxBuffer: 64 << 20 });
    return out.split('\n').filter((line) => line).map((line) => JSON.parse(line));
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

function replayMusic(texts) {
  const out = execFileSync(REPLAY, ['music', ...texts], { encoding: 'utf8' });
  return out.split('\n').filter((line) => line).map((line) => JSON.parse(line));
}

async function screen(page) {
  return page.evaluate(() => window.drovak.screen());
}

// Fails with both screens side by side unless the page shows the replay's snapshot.
function expectScreen(shown, snapshot, when) {
  const hex = (n) => n.toString(16).padStart(2, '0');
  for (let r = 0; r < 25; ++r) {
    for (let c = 0; c < 80; ++c) {
      const i = r * 80 + c;
      const want = snapshot.chars[r].slice(2 * c, 2 * c + 2) + snapshot.attrs[r].slice(2 * c, 2 * c + 2);
      const got = hex(shown.codes[i]) + hex(shown.attrs[i]);
      if (want !== got) {
        const rows = snapshot.text.map((row, n) => `${String(n + 1).padStart(2)}|${row}`).join('\n');
        assert.fail(`${when}: row ${r + 1} column ${c + 1} shows ${got} (code, attribute), the replay ${want}.\nReplay:\n${rows}`);
      }
    }
  }
  assert.deepStrictEqual(shown.cursor, snapshot.cursor, `${when}: the cursor`);
}

// Types the keys one by one and compares the page's screen with the
// replay's at every prompt and at the end.
// Each step types something (by default one key, as h.type does) and is
// followed by a comparison wherever a prompt started.
async function playAndCompare(page, keysText, events, { afterKey = null, steps = null } = {}) {
  const waits = events.filter((e) => e.event === 'wait');
  let seen = 0;
  const check = async (s) => {
    if (s.inputs > seen) {
      assert.strictEqual(s.inputs, seen + 1, `prompt ${seen + 1} passed by without a wait`);
      seen = s.inputs;
      assert.ok(seen <= waits.length, `the page started input ${seen}, the replay has ${waits.length}`);
      expectScreen(await screen(page), waits[seen - 1], `prompt ${seen}`);
    }
    return s;
  };
  let s = await check(await state(page));
  const keys = parseKeys(keysText);
  for (const step of steps ? steps(keys, page) : keys.map((key) => ({ key, run: () => type(page, key) }))) {
    assert.strictEqual(s.ended, null, 'the game ended before its keys did');
    await step.run();
    s = await check(await settle(page));
    if (afterKey) await afterKey(step.key, page);
  }
  assert.strictEqual(seen, waits.length, 'the prompts the page showed');
  console.log(`${seen} prompts matched the replay's`);
  return s;
}

function endOf(events) {
  return events.find((e) => e.event === 'end');
}

// The name the site serves a file under: every file but index.html and
// sw.js is named by its content, and index.html lists them.
function served(name) {
  const index = fs.readFileSync(path.join(SITE, 'index.html'), 'utf8');
  const listed = /<script id="site-files" type="application\/json">(.*?)<\/script>/.exec(index);
  const names = listed ? JSON.parse(listed[1]) : {};
  return names[name] || name;
}

// Runs the case that the command line names, against the site served as a
// static host would: `node SCRIPT CASE`. Each case gets the site's address
// and its server.
function runCase(cases) {
  const main = async () => {
    const name = process.argv[2];
    const run = cases[name];
    if (!run) {
      console.error(`unknown case ${name}; cases: ${Object.keys(cases).join(' ')}`);
      process.exit(2);
    }
    for (const [variable, value] of [['DROVAK_SITE', SITE], ['DROVAK_REPLAY', REPLAY], ['DROVAK_DATA', DATA]]) {
      if (!value) throw new Error(`${variable} is not set`);
    }
    const server = await serve(SITE);
    try {
      await run(server.url, server);
    } finally {
      server.close();
    }
  };
  main().then(() => console.log('passed'), (error) => {
    console.error(error.stack || error);
    process.exit(1);
  });
}

module.exports = {
  runCase,
  served,
  SITE, REPLAY, DATA, TIMEOUT, DEVICE, DEVICE_NAME, chromiumPath, chromiumArgs, CHROMIUM_ENV, launch, browser, layout, expectLarge, openGame, freezeClock, state, settle,
  parseKeys, type, replay, replayMusic, screen, expectScreen, playAndCompare, endOf, timeForSeed, timeText, tickByte,
};
