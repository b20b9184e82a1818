// How long the page takes to its first screen over a slow network, in
// headless Chromium with the DevTools protocol's network throttling: as the
// site is (the program's code preloaded beside drovak.js) and with the
// preload taken out of index.html (the code asked for only once drovak.js
// has come and run). Figures, not a test.
//
//   DROVAK_SITE=build/web node bench/web/load_bench.js [RUNS]
//   (scripts/bench-web builds the site and runs it)
'use strict';
const h = require('../../tests/web/harness');
const { benchSite } = require('./bench_site');

const RUNS = Number(process.argv[2] || 3);
// DevTools' "Slow 3G": 400 kbit/s each way, 2 s round trips.
const NETWORK = { offline: false, latency: 2000, downloadThroughput: 400e3 / 8, uploadThroughput: 400e3 / 8 };

async function firstScreen(browser, url, withPreload) {
  // A context of its own for each visit, as a first visitor's: the service
  // worker that an earlier visit installed would answer from its cache.
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const cdp = await page.target().createCDPSession();
  await cdp.send('Network.enable');
  await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
  await cdp.send('Network.emulateNetworkConditions', NETWORK);
  // index.html comes from here either way (a response given here skips the
  // throttling, the same for both), with or without its preload.
  await page.setRequestInterception(true);
  page.on('request', async (request) => {
    if (new URL(request.url()).pathname !== '/') {
      request.continue();
      return;
    }
    const html = await (await fetch(request.url())).text();
    request.respond({ status: 200, contentType: 'text/html; charset=utf-8',
                      body: withPreload ? html : html.replace(/<link rel="preload"[^>]*>\n?/, '') });
  });
  const start = Date.now();
  await page.goto(url, { waitUntil: 'domcontentloaded' });
  await h.settle(page);
  const took = Date.now() - start;
  await context.close();
  return took;
}

benchSite(async (browser, server) => {
  console.log(`to the first screen over ${NETWORK.downloadThroughput * 8 / 1e6} Mbit/s with ${NETWORK.latency} ms ` +
              `round trips, ${RUNS} runs each (ms):`);
  for (const withPreload of [true, false]) {
    const times = [];
    for (let i = 0; i < RUNS; ++i) times.push(await firstScreen(browser, server.url, withPreload));
    times.sort((a, b) => a - b);
    console.log(`${(withPreload ? 'the code preloaded' : 'without the preload').padEnd(22)} median ` +
                `${times[Math.floor(times.length / 2)]}   all ${times.join(' ')}`);
  }
});
