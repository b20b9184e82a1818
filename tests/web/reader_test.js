// The page for a screen reader, read through the browser's accessibility
// tree (the DevTools protocol's Accessibility domain): at every prompt of a
// whole game, the live log's newest turn says the lines of the replay's
// screen written since the last prompt, the pictures by their names, and the
// prompt with the line as it is typed; the screen is said again on request.
//
//   node reader_test.js CASE    (CTest runs each case; see CMakeLists.txt)
'use strict';
const assert = require('assert');
const h = require('./harness');
const { golden, goldenSeed } = require('./web_test');

const PICTURE_WORDS = { 'DROVAK!.SCR': 'The title picture', 'endvak.scr': 'The closing picture' };

// What a screen reader makes of a text: runs of white space are one blank.
const said = (text) => text.replace(/\s+/g, ' ').trim();

// A row of the replay's screen as a line to say: nothing for a blank row or
// one drawn only with line and block characters (a rule).
function spokenRow(snapshot, row) {
  const text = snapshot.text[row - 1];
  return /[^\s\u2500-\u259f]/.test(text) ? said(text) : '';
}

function rowsFrom(snapshot, first, last) {
  const lines = [];
  for (let row = first; row <= last; ++row) {
    const line = spokenRow(snapshot, row);
    if (line) lines.push(line);
  }
  return lines;
}

// The lines `after` shows that were written since `before`: lines 1-24 went
// on from the last line `before` had written (its prompt's, at a prompt), up
// as far as the screen scrolled; what follows that line is new. Where no
// scroll leaves the earlier lines in place, the screen was cleared (or every
// line is new). Line 25 never scrolls: it is new when it changed.
function writtenBetween(before, after) {
  if (!before) return rowsFrom(after, 1, 25);
  const [row, column] = before.cursor;
  const last = column > 1 ? row : row - 1;  // the last line written before
  const lastText = before.text[last - 1] ? before.text[last - 1].trimEnd() : '';
  let from = null;
  for (let scrolled = 0; scrolled < last && from === null; ++scrolled) {
    let fits = after.text[last - scrolled - 1].startsWith(lastText);
    for (let r = 1; fits && r < last - scrolled; ++r) fits = after.text[r - 1] === before.text[r + scrolled - 1];
    if (fits) from = last - scrolled + 1;
  }
  const lines = rowsFrom(after, from === null ? 1 : from, 24);
  if (after.text[24] !== before.text[24]) lines.push(...rowsFrom(after, 25, 25));
  return lines;
}

// What the newest turn should say at each prompt and at the end: for each
// stretch between two of the replay's prompts, the lines written at each
// screen it showed on the way (its pauses, its pictures by name).
function expectedTurns(events) {
  const turns = [];
  let lines = [];
  let before = null;
  for (const event of events) {
    if (event.event === 'picture') {
      lines.push(PICTURE_WORDS[event.file]);
      before = null;
    } else if (['wait', 'pause', 'end'].includes(event.event)) {
      lines.push(...writtenBetween(before, event));
      before = event;
      if (event.event !== 'pause') {
        turns.push(lines);
        lines = [];
      }
    }
  }
  return turns;
}

// The log's turns as the accessibility tree holds them: each turn the text
// of its paragraphs.
async function loggedTurns(client) {
  const { nodes } = await client.send('Accessibility.getFullAXTree');
  const byId = new Map(nodes.map((node) => [node.nodeId, node]));
  const log = nodes.find((node) => node.role && node.role.value === 'log');
  assert.ok(log, 'the page has a log for screen readers');
  const live = (log.properties || []).find((p) => p.name === 'live');
  assert.strictEqual(live && live.value.value, 'polite', 'the log is a polite live region');
  const texts = (node) => {
    if (node.role && node.role.value === 'StaticText') return [node.name.value];
    return (node.childIds || []).flatMap((id) => texts(byId.get(id)));
  };
  const paragraphs = (node) => {
    if (node.role && node.role.value === 'paragraph') return [said(texts(node).join(''))];
    return (node.childIds || []).flatMap((id) => paragraphs(byId.get(id)));
  };
  return (log.childIds || []).map((id) => paragraphs(byId.get(id)).filter((line) => line));
}

async function screenAgain(client) {
  const { nodes } = await client.send('Accessibility.getFullAXTree');
  const byId = new Map(nodes.map((node) => [node.nodeId, node]));
  const region = nodes.find((node) => node.name && node.name.value === 'The screen read again');
  assert.ok(region, 'the page has a region that says the screen again');
  const texts = (node) => (node.role && node.role.value === 'StaticText' ? [node.name.value]
    : (node.childIds || []).flatMap((id) => texts(byId.get(id))));
  return texts(region).map(said).filter((line) => line);
}

// Plays the keys on the page and checks the newest turn of the log at every
// prompt against the replay, and, while a line is typed, its prompt with the
// characters typed so far. `again` lists prompts at which the screen is asked
// for again (by the button, from the keyboard, and by Alt+R in turn).
async function readGame(site, keys, seed, { again = [] } = {}) {
  const time = h.timeForSeed(seed);
  const events = h.replay(keys, time);
  const turns = expectedTurns(events);
  const waits = events.filter((e) => e.event === 'wait');
  const browser = await h.browser();
  try {
    const page = await h.openGame(browser, site, { time });
    const client = await page.target().createCDPSession();
    await client.send('Accessibility.enable');
    let seen = 0;
    let typed = '';
    let plain = true;  // only characters typed on this line: its text is known
    const checkTurn = async (when) => {
      const logged = await loggedTurns(client);
      assert.deepStrictEqual(logged[logged.length - 1], turns[seen - 1], `${when}: the newest turn of the log`);
    };
    const atPrompt = async (s) => {
      if (s.inputs <= seen && s.ended === null) return false;
      seen = s.ended === null ? s.inputs : seen + 1;
      await checkTurn(s.ended === null ? `prompt ${seen}` : 'the end');
      typed = '';
      plain = true;
      if (again.includes(seen)) {
        if (again.indexOf(seen) % 2 === 0) {
          // The button, reached from the keyboard: it shows while it has the focus.
          await page.focus('#read');
          const shown = await page.$eval('#read', (b) => b.getBoundingClientRect().width);
          assert.ok(shown > 20, `the focused button shows: ${shown} pixels wide`);
          await page.keyboard.press('Enter');
        } else {
          await page.keyboard.down('Alt');
          await page.keyboard.press('KeyR');
          await page.keyboard.up('Alt');
        }
        await page.waitForFunction(() => document.getElementById('reader-screen').childElementCount > 0,
                                   { timeout: h.TIMEOUT, polling: 10 });
        assert.deepStrictEqual(await screenAgain(client), rowsFrom(waits[seen - 1], 1, 25), `prompt ${seen}: the screen again`);
        assert.strictEqual((await h.state(page)).inputs, seen, 'asking for the screen typed nothing');
      }
      return true;
    };
    await atPrompt(await h.state(page));
    for (const key of h.parseKeys(keys)) {
      await h.type(page, key);
      if (await atPrompt(await h.settle(page))) continue;
      if (key.char !== undefined && /^[\x20-\x7e]$/.test(key.char)) typed += key.char;
      else plain = false;
      const wait = waits[seen - 1];
      if (plain && wait.input !== 'key') {
        const [row, column] = wait.cursor;
        const line = said(wait.text[row - 1].slice(0, column - 1) + typed);
        const logged = await loggedTurns(client);
        assert.ok(logged[logged.length - 1].includes(line),
                  `prompt ${seen}: the line typed so far, "${line}", in ${JSON.stringify(logged[logged.length - 1])}`);
      }
    }
    assert.strictEqual(seen, turns.length, 'the turns the log was checked at');
    console.log(`${seen} turns said as the replay's screens wrote them`);
    const box = await page.$eval('#reader', (r) => { const b = r.getBoundingClientRect(); return { width: b.width, height: b.height }; });
    assert.ok(box.width <= 1 && box.height <= 1, `the text for screen readers is not drawn over the page: ${JSON.stringify(box)}`);
    assert.deepStrictEqual(page.problems, [], 'errors on the page');
  } finally {
    await browser.close();
  }
}

const CASES = {
  'reader-victory': (site) => readGame(site, golden('game-victory'), goldenSeed('game-victory'), { again: [3, 20] }),
  'reader-death': (site) => readGame(site, golden('game-death-by-blow'), goldenSeed('game-death-by-blow'), { again: [2] }),
  'reader-instructions': (site) => readGame(site, golden('screens-instructions-every-prompt'),
                                            goldenSeed('screens-instructions-every-prompt'), { again: [4, 5] }),
};

if (require.main === module) h.runCase(CASES);
