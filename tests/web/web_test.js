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
const { serve } = require('../../web/serve');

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
async function game(site, keys, seed, { data } = {}) {
  const time = h.timeForSeed(seed);
  const events = h.replay(keys, time, data);
  const browser = await h.launch();
  try {
    const page = await h.openGame(browser, site, { time });
    const s = await h.playAndCompare(page, keys, events);
    const end = h.endOf(events);
    assert.ok(end, 'the replay ends the program');
    assert.strictEqual(s.ended, end.status, 'the exit status');
    h.expectScreen(await h.screen(page), end, 'the last screen');
    assert.deepStrictEqual(page.problems, [], 'errors on the page');
    return page;
  } finally {
    await browser.close();
  }
}

// The site without one of its files, as a host would serve it.
function siteWithout(file) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'drovak-site-'));
  for (const name of fs.readdirSync(h.SITE)) {
    if (name !== file) fs.copyFileSync(path.join(h.SITE, name), path.join(dir, name));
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
  editor: (site) => game(site, EDITOR_KEYS, 17),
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
    const browser = await h.launch();
    try {
      const page = await h.openGame(browser, site, { time: h.timeForSeed(0) });
      const s = await h.state(page);
      assert.strictEqual(s.inputs, 1, 'the banner waits for Return');
      h.expectScreen(await h.screen(page), events.find((e) => e.event === 'wait'), 'the banner');
    } finally {
      await browser.close();
    }
  },
};

async function main() {
  const name = process.argv[2];
  const run = CASES[name];
  if (!run) {
    console.error(`unknown case ${name}; cases: ${Object.keys(CASES).join(' ')}`);
    process.exit(2);
  }
  for (const [variable, value] of [['DROVAK_SITE', h.SITE], ['DROVAK_REPLAY', h.REPLAY], ['DROVAK_DATA', h.DATA]]) {
    if (!value) throw new Error(`${variable} is not set`);
  }
  const server = await serve(h.SITE);
  try {
    await run(server.url, server);
  } finally {
    server.close();
  }
}

main().then(() => console.log('passed'), (error) => {
  console.error(error.stack || error);
  process.exit(1);
});

module.exports = { game, siteWithout, golden, goldenSeed, EDITOR_KEYS };
