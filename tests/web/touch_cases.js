// The page played by touch: through a phone's keyboard, which composes
// words before it commits them and sends keys without names, and through
// the command keys; the page's controls (the command keys shown or hidden,
// "Tap to type", full screen). Lent to web_test.js, which runs them.
'use strict';
const assert = require('assert');
const h = require('./harness');

const TAP = h.DEVICE.hasTouch ? (page, selector) => page.tap(selector) : (page, selector) => page.click(selector);

// What an input method sends beside its text: a key without a name.
async function unnamedKey(cdp) {
  await cdp.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', key: 'Unidentified', windowsVirtualKeyCode: 229,
                                             nativeVirtualKeyCode: 229 });
  await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key: 'Unidentified', windowsVirtualKeyCode: 229,
                                             nativeVirtualKeyCode: 229 });
}

// An edit a phone's keyboard makes in the empty field with no key to see
// (its Backspace, its Return): what the browser would send for it.
function keylessEdit(page, inputType) {
  return page.$eval('#keys', (field, type) => {
    field.dispatchEvent(new InputEvent('beforeinput', { inputType: type, bubbles: true, cancelable: true }));
  }, inputType);
}

// The keys in runs: the characters of one word together, each other key alone.
function words(keys) {
  const runs = [];
  for (const key of keys) {
    const last = runs[runs.length - 1];
    if (key.char !== undefined && key.char !== ' ' && last && last.chars) last.chars.push(key.char);
    else runs.push(key.char !== undefined && key.char !== ' ' ? { chars: [key.char] } : { key });
  }
  return runs;
}

// Keys as a phone's keyboard sends them, one step each:
// - android: each word composed a letter at a time ("g", "gu", "gun"), each
//   step after a key without a name, then committed; a word of four letters
//   or more is committed from its first three (a suggestion taken);
// - ios: each character inserted alone after a key without a name, Return
//   as a line end in the text;
// the other keys as key events, but Backspace and Return where `edits`
// names them, which come as edits without a key.
function keyboardSteps(style, { edits = {} } = {}) {
  return (keys, page) => {
    const session = async () => (page.imeSession = page.imeSession || await page.target().createCDPSession());
    const steps = [];
    const insert = (text) => async () => {
      const c = await session();
      await unnamedKey(c);
      await c.send('Input.insertText', { text });
    };
    for (const run of words(keys)) {
      if (run.key) {
        const { key } = run;
        if (edits[key.name]) steps.push({ key, run: () => keylessEdit(page, edits[key.name]) });
        else if (style === 'ios' && (key.name === 'Enter' || key.char === ' ')) steps.push({ key, run: insert(key.name ? '\n' : ' ') });
        else steps.push({ key, run: () => h.type(page, key) });
        continue;
      }
      const word = run.chars.join('');
      const key = { char: word };
      if (style === 'ios') {
        for (const c of run.chars) steps.push({ key: { char: c }, run: insert(c) });
        continue;
      }
      // While the word is composed the game sees none of it.
      let before = null;
      const composing = run.chars.length >= 4 ? run.chars.slice(0, 3) : run.chars;
      composing.forEach((_, i) => {
        const text = composing.slice(0, i + 1).join('');
        steps.push({ key, run: async () => {
          if (i === 0) before = await h.screen(page);
          const c = await session();
          await unnamedKey(c);
          await c.send('Input.imeSetComposition', { text, selectionStart: text.length, selectionEnd: text.length });
          await h.settle(page);
          assert.deepStrictEqual(await h.screen(page), before, `the game saw "${text}" while it was composed`);
          assert.strictEqual(await page.$eval('#composing', (c) => (c.hidden ? null : c.textContent)), text,
                             'the word composed shows beside the screen');
        } });
      });
      steps.push({ key, run: async () => {
        await insert(word)();
        assert.ok(await page.$eval('#composing', (c) => c.hidden), `"${word}" committed, the word composed goes`);
      } });
    }
    return steps;
  };
}

// Keys as the command keys type them: a line that is a command word by its
// button (the word and Return), Return and the editing keys by theirs; the
// rest through the phone's keyboard, a character at a time.
function commandKeySteps(keys, page) {
  const steps = [];
  const buttons = { Enter: 'Enter', Bksp: 'Backspace', Left: 'ArrowLeft', Right: 'ArrowRight', Ins: 'Insert', Esc: 'Escape' };
  const ime = keyboardSteps('ios');
  let line = [];
  const flush = (ending) => {
    const text = line.map((key) => key.char || '').join('');
    const allChars = line.every((key) => key.char !== undefined);
    if (ending && allChars && /^(walk|talk|run|gun|status|gren|knife|kick|punch|flame|end)$/.test(text)) {
      steps.push({ key: { char: text }, run: () => TAP(page, `#command-bar [data-text="${text}"]`) });
    } else {
      for (const key of line) {
        if (key.name && buttons[key.name]) steps.push({ key, run: () => TAP(page, `#command-bar [data-key="${buttons[key.name]}"]`) });
        else if (key.name) steps.push({ key, run: () => h.type(page, key) });
        else steps.push(...ime([key], page));
      }
      if (ending) steps.push({ key: ending, run: () => TAP(page, '#command-bar [data-key="Enter"]') });
    }
    line = [];
  };
  for (const key of keys) {
    if (key.name === 'Enter') flush(key);
    else line.push(key);
  }
  flush(null);
  return steps;
}

// Each line composed on a phone's keyboard and left uncommitted, then
// Return on the command keys (the keys hold letters and Return alone).
function uncommittedSteps(keys, page) {
  const steps = [];
  let line = '';
  for (const key of keys) {
    if (key.name !== 'Enter') {
      line += key.char;
      continue;
    }
    const text = line;
    if (text) {
      steps.push({ key: { char: text }, run: async () => {
        const cdp = page.imeSession = page.imeSession || await page.target().createCDPSession();
        await unnamedKey(cdp);
        await cdp.send('Input.imeSetComposition', { text, selectionStart: text.length, selectionEnd: text.length });
      } });
    }
    steps.push({ key, run: () => TAP(page, '#command-bar [data-key="Enter"]') });
    line = '';
  }
  return steps;
}

// The command keys shown, as on a touch screen, or by their button.
async function showCommandKeys(page) {
  if (await page.$eval('#command-bar', (bar) => bar.hidden)) await page.click('#bar');
  assert.ok(await page.$eval('#command-bar', (bar) => !bar.hidden), 'the command keys show');
}

async function visible(page, selector) {
  return page.$eval(selector, (e) => !e.hidden && e.getBoundingClientRect().width > 0);
}

module.exports = ({ game, golden, goldenSeed, EDITOR_KEYS }) => ({
  // Whole games typed through a phone's keyboard, each character once, the
  // screens the replay's at every prompt.
  async compose(site) {
    await game(site, golden('game-victory'), goldenSeed('game-victory'), { steps: keyboardSteps('android') });
    await game(site, EDITOR_KEYS, 17, { steps: keyboardSteps('ios') });
    // Backspace and Return as edits without a key, and between words.
    const keys = '\nn\nwalx{Bksp}k\nstatuss{Bksp}{Bksp}s\nwalk\nend\n\n';
    await game(site, keys, 17, { steps: keyboardSteps('android', { edits: { Bksp: 'deleteContentBackward', Enter: 'insertLineBreak' } }) });
    await game(site, keys, 17, { steps: keyboardSteps('ios', { edits: { Enter: 'insertParagraph' } }) });
  },

  // Whole games by the command keys, which leave the focus (a phone's
  // keyboard) where it was; the screens the replay's at every prompt.
  async 'command-keys'(site) {
    for (const name of ['game-victory', 'game-death-by-blow']) {
      await game(site, golden(name), goldenSeed(name), { before: showCommandKeys, steps: commandKeySteps });
    }
    await game(site, EDITOR_KEYS, 17, { before: showCommandKeys, steps: commandKeySteps });
    // Return tapped while the keyboard still composes a word: the word first.
    await game(site, '\nn\nwalk\nstatus\nend\n\n', 17, { before: showCommandKeys, steps: uncommittedSteps });
  },

  // The command keys shown on a touch screen (hidden elsewhere), hidden and
  // shown by their button, the choice kept for the next visit; "Tap to type"
  // on a touch screen brings the keys' field (a phone's keyboard) back.
  async controls(site) {
    const browser = await h.browser();
    try {
      const page = await h.openGame(browser, site, { time: h.timeForSeed(0) });
      const touch = !!h.DEVICE.hasTouch;
      assert.strictEqual(await visible(page, '#command-bar'), touch, 'the command keys at first');
      assert.strictEqual(await visible(page, '#type'), touch, '"Tap to type"');
      await page.click('#bar');
      assert.strictEqual(await visible(page, '#command-bar'), !touch, 'the command keys after their button');
      h.expectLarge(await h.layout(page), 'after the command keys\' button');
      await page.reload();
      await h.settle(page);
      assert.strictEqual(await visible(page, '#command-bar'), !touch, 'the command keys on the next visit');
      await page.click('#bar');
      assert.strictEqual(await visible(page, '#command-bar'), touch, 'the command keys after their button again');
      if (touch) {
        await page.$eval('#keys', (field) => field.blur());
        assert.ok(!(await h.state(page)).focused, 'the field let go');
        await TAP(page, '#type');
        assert.ok((await h.state(page)).focused, '"Tap to type" gives the keys\' field the focus');
      }

      // Full screen and back, by the button.
      await page.click('#fullscreen');
      // The button's text follows the browser's fullscreenchange event, which
      // comes after fullscreenElement is set: wait for both.
      await page.waitForFunction(() => document.fullscreenElement !== null &&
                                       document.querySelector('#fullscreen').textContent === 'Leave full screen',
                                 { timeout: h.TIMEOUT }).catch(() => {});
      assert.ok(await page.evaluate(() => document.fullscreenElement !== null), 'in full screen');
      assert.strictEqual(await page.$eval('#fullscreen', (b) => b.textContent), 'Leave full screen');
      h.expectLarge(await h.layout(page), 'in full screen');
      await page.click('#fullscreen');
      await page.waitForFunction(() => document.fullscreenElement === null &&
                                       document.querySelector('#fullscreen').textContent === 'Full screen',
                                 { timeout: h.TIMEOUT }).catch(() => {});
      assert.ok(await page.evaluate(() => document.fullscreenElement === null), 'out of full screen');
      assert.strictEqual(await page.$eval('#fullscreen', (b) => b.textContent), 'Full screen');

      assert.strictEqual(await visible(page, '#turn'), touch, 'the choice of full screen in landscape');
      if (touch) {
        // Turned on its side, the page goes full screen when the player asked
        // for it (at once, or at the next tap where the browser wants one);
        // turned back, it leaves.
        await page.click('#turn-full');
        const upright = h.DEVICE;
        const turn = async (landscape) => {
          await page.setViewport(landscape ? { ...upright, width: upright.height, height: upright.width, isLandscape: true }
                                           : upright);
          await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => resolve())));
        };
        await turn(true);
        await TAP(page, '#screen');
        await page.waitForFunction(() => document.fullscreenElement !== null, { timeout: h.TIMEOUT });
        h.expectLarge(await h.layout(page), 'turned on its side in full screen');
        await turn(false);
        await page.waitForFunction(() => document.fullscreenElement === null, { timeout: h.TIMEOUT });
        await page.reload();
        await h.settle(page);
        assert.ok(await page.$eval('#turn-full', (box) => box.checked), 'the choice on the next visit');
      }
      assert.deepStrictEqual(page.problems, [], 'errors on the page');
    } finally {
      await browser.close();
    }
  },
});
