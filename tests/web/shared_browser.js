// The chromium a test run shares among its cases for one device's window
// (CTest's fixtures, see CMakeLists.txt), so that a case starts in a browser
// context of its own instead of waiting for a browser to start and stop:
//
//   node shared_browser.js start FILE   starts it, left running, and writes
//                                       its DevTools address to FILE
//   node shared_browser.js stop FILE    ends it and removes its profile
//
// DROVAK_WEB_DEVICE chooses the window, as for the cases.
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');
const h = require('./harness');

// A browser left behind by a run that never stopped it (the run killed)
// ends by itself after this long.
const LIFETIME_S = 3 * 60 * 60;
const STARTUP_MS = 30000;

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Whether a process of the group is still there (one that has exited but
// is not yet reaped is not).
function groupAlive(group) {
  for (const pid of fs.readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
    let stat;
    try {
      stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
    } catch (e) {
      continue;  // gone meanwhile
    }
    const [state, , pgrp] = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    if (Number(pgrp) === group && state !== 'Z') return true;
  }
  return false;
}

async function stop(file) {
  let held;
  try {
    held = JSON.parse(fs.readFileSync(file, 'utf8'));
  } catch (e) {
    return;  // none started
  }
  const signal = (name) => {
    try {
      process.kill(-held.group, name);
    } catch (e) { /* gone */ }
  };
  signal('SIGTERM');
  for (const deadline = Date.now() + 5000; groupAlive(held.group) && Date.now() < deadline;) await sleep(50);
  if (groupAlive(held.group)) signal('SIGKILL');
  fs.rmSync(held.profile, { recursive: true, force: true });
  fs.rmSync(file, { force: true });
}

async function start(file) {
  await stop(file);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'drovak-chromium-'));
  const args = [...puppeteer.defaultArgs({ headless: true, args: h.chromiumArgs(profile) }), '--remote-debugging-port=0'];
  // Its own process group, left running when this script ends; nothing of
  // its output held open, which CTest would wait for.
  const child = spawn('timeout', ['--kill-after=10', String(LIFETIME_S), h.chromiumPath(), ...args],
                      { detached: true, stdio: 'ignore', env: h.CHROMIUM_ENV });
  child.unref();
  const held = { group: child.pid, profile };
  fs.writeFileSync(file, JSON.stringify(held));
  // Chromium writes the port it listens on, and the browser's path, to its profile.
  const active = path.join(profile, 'DevToolsActivePort');
  for (const deadline = Date.now() + STARTUP_MS; ;) {
    const lines = fs.existsSync(active) ? fs.readFileSync(active, 'utf8').split('\n') : [];
    if (lines.length >= 2 && lines[1]) {
      const endpoint = `ws://127.0.0.1:${lines[0]}${lines[1]}`;
      const browser = await puppeteer.connect({ browserWSEndpoint: endpoint });
      console.log(`chromium ${await browser.version()} for the ${h.DEVICE_NAME}'s window at ${endpoint}`);
      await browser.disconnect();
      fs.writeFileSync(file, JSON.stringify({ ...held, endpoint }));
      return;
    }
    if (!groupAlive(held.group) || Date.now() > deadline) {
      await stop(file);
      throw new Error(`chromium did not start (${h.chromiumPath()} ${args.join(' ')})`);
    }
    await sleep(20);
  }
}

const [command, file] = process.argv.slice(2);
const commands = { start, stop };
if (!commands[command] || !file) {
  console.error('usage: node shared_browser.js start|stop FILE');
  process.exit(2);
}
commands[command](path.resolve(file)).catch((error) => {
  console.error(error.stack || error);
  process.exit(1);
});
