// What the page's benchmarks stand on: the built site (DROVAK_SITE) served
// on this machine and one headless Chromium, both closed when the
// measurement is over, whatever became of it; a failure prints and exits 1.
'use strict';
const h = require('../../tests/web/harness');
const { serve } = require('../../programs/web/serve');

function benchSite(measure) {
  (async () => {
    if (!h.SITE) throw new Error('DROVAK_SITE is not set (the site, build/web)');
    const server = await serve(h.SITE);
    const browser = await h.launch();
    try {
      await measure(browser, server);
    } finally {
      await browser.close();
      server.close();
    }
  })().catch((error) => {
    console.error(error.stack || error);
    process.exit(1);
  });
}

module.exports = { benchSite };
