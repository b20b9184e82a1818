// What the page costs at rest, in headless Chromium: the CPU time of the
// whole browser (every process, the audio service named apart) and of the
// page's main thread, over a span at the banner's prompt with the cursor
// blinking, against a blank page's and a page that does nothing but blink
// one cell at the cursor's rate (the blink's own cost); the page's own share
// is set beside the time its timers' callbacks took. Once after the bell has rung and
// the audio gone to sleep, once with the audio kept awake (suspend made to
// do nothing: what an idle page used to cost). Figures, not a test.
//
//   DROVAK_SITE=build/web node bench/web/idle_bench.js [SECONDS]
//   (scripts/bench-web builds the site and runs it)
'use strict';
const fs = require('fs');
const path = require('path');
const h = require('../../tests/web/harness');
const { benchSite } = require('./bench_site');

const SECONDS = Number(process.argv[2] || 10);
const TICKS_PER_SECOND = 100;  // the kernel's clock ticks in /proc/PID/stat, as on every Linux Debian runs on

// The browser's processes: its own and every descendant, with their CPU ticks.
function processTree(root) {
  const children = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(path.join('/proc', entry, 'stat'), 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      const parent = Number(fields[1]);
      if (!children.has(parent)) children.set(parent, []);
      children.get(parent).push(Number(entry));
    } catch (e) { /* gone meanwhile */ }
  }
  const tree = [];
  const walk = (pid) => {
    tree.push(pid);
    for (const child of children.get(pid) || []) walk(child);
  };
  walk(root);
  return tree;
}

function cpuTicks(pid) {
  try {
    const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    return Number(fields[11]) + Number(fields[12]);  // utime, stime
  } catch (e) {
    return 0;
  }
}

function isAudioService(pid) {
  try {
    return fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8').includes('audio.mojom.AudioService');
  } catch (e) {
    return false;
  }
}

function sample(browser) {
  let all = 0;
  let audio = 0;
  for (const pid of processTree(browser.process().pid)) {
    const ticks = cpuTicks(pid);
    all += ticks;
    if (isAudioService(pid)) audio += ticks;
  }
  return { all, audio };
}

async function mainThreadSeconds(cdp) {
  const { metrics } = await cdp.send('Performance.getMetrics');
  return metrics.find((m) => m.name === 'TaskDuration').value;
}

// Counts the time the page's timers' callbacks take (at a prompt, the blink's).
function timeTimers() {
  const realSetTimeout = window.setTimeout;
  window.drovakTimerSeconds = 0;
  window.setTimeout = function (callback, ...rest) {
    if (typeof callback !== 'function') return realSetTimeout(callback, ...rest);
    return realSetTimeout(function (...args) {
      const start = performance.now();
      try { return callback.apply(this, args); } finally { window.drovakTimerSeconds += (performance.now() - start) / 1000; }
    }, ...rest);
  };
}

async function measure(browser, label, open) {
  const page = await open();
  const cdp = await page.target().createCDPSession();
  await cdp.send('Performance.enable');
  await new Promise((resolve) => setTimeout(resolve, 500));
  const before = sample(browser);
  const taskBefore = await mainThreadSeconds(cdp);
  const timersBefore = await page.evaluate(() => window.drovakTimerSeconds || 0);
  await new Promise((resolve) => setTimeout(resolve, SECONDS * 1000));
  const after = sample(browser);
  const task = (await mainThreadSeconds(cdp)) - taskBefore;
  const timers = (await page.evaluate(() => window.drovakTimerSeconds || 0)) - timersBefore;
  const state = await page.evaluate(() => (window.drovak ? window.drovak.state().audio : 'none'));
  const percent = (ticks) => `${((ticks / TICKS_PER_SECOND / SECONDS) * 100).toFixed(2)} %`;
  const share = (seconds) => `${((seconds / SECONDS) * 100).toFixed(2)} %`;
  console.log(`${label.padEnd(30)} browser ${percent(after.all - before.all).padStart(8)}   audio service ` +
              `${percent(after.audio - before.audio).padStart(7)}   page main thread ${share(task).padStart(7)}` +
              `   of it timers ${share(timers).padStart(7)}   audio ${state}`);
  await page.close();
}

benchSite(async (browser, server) => {
  console.log(`CPU over ${SECONDS} s, as a share of one core:`);
  await measure(browser, 'a blank page', async () => {
    const page = await browser.newPage();
    await page.goto('about:blank');
    return page;
  });
  // The floor: a canvas of the game's size with one cell blinking at the
  // cursor's rate (8 frames of 70 Hz), drawn as the page draws a cell.
  await measure(browser, 'a cursor blinking alone', async () => {
    const page = await browser.newPage();
    await page.evaluateOnNewDocument(timeTimers);
    await page.goto('about:blank');
    await page.setContent(`<body style="margin:0;background:#000"><canvas width="640" height="400"
        style="width:640px;image-rendering:pixelated"></canvas></body>`);
    await page.evaluate(() => {
      const context = document.querySelector('canvas').getContext('2d', { alpha: false });
      const cell = new ImageData(8, 16);
      let shown = false;
      const phase = 8000 / 70;
      const blink = () => {
        shown = !shown;
        cell.data.fill(0);
        for (let i = 14 * 8 * 4; i < cell.data.length; i += 4) cell.data.fill(shown ? 170 : 0, i, i + 3);
        for (let i = 3; i < cell.data.length; i += 4) cell.data[i] = 255;
        context.putImageData(cell, 80, 32);
        const now = performance.now();
        setTimeout(blink, (Math.floor(now / phase) + 1) * phase - now + 1);
      };
      blink();
    });
    return page;
  });
  const atPrompt = (keepAwake) => async () => {
    const page = await browser.newPage();
    await page.evaluateOnNewDocument(timeTimers);
    if (keepAwake) await page.evaluateOnNewDocument(() => { AudioContext.prototype.suspend = () => Promise.resolve(); });
    await page.goto(server.url);
    await h.settle(page);
    await page.click('#screen');  // the visitor's first click: the bell rings
    // The audio has been made (running, or already asleep again).
    await page.waitForFunction(() => ['running', 'suspended'].includes(window.drovak.state().audio),
                               { timeout: h.TIMEOUT, polling: 50 });
    await new Promise((resolve) => setTimeout(resolve, 1000));  // the bell is over
    return page;
  };
  await measure(browser, 'the prompt, the audio asleep', atPrompt(false));
  await measure(browser, 'the prompt, the audio awake', atPrompt(true));
});
