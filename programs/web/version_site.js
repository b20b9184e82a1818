// Names the site's files by their content, so that neither a browser's cache
// nor the service worker ever pairs a file of one build with a file of
// another: every file but index.html and the service worker (sw.js), which
// keep their fixed names, becomes NAME.HASH.EXT. The manifest and index.html
// refer to the new names; index.html lists them for the page, which finds the
// program's .wasm and the pictures there; the service worker's version is the
// site's and it caches exactly that version's files. The build runs it:
//
//   node programs/web/version_site.js STAGING SITE
'use strict';
const crypto = require('crypto');
const fs = require('fs');
const path = require('path');

const FIXED = ['index.html', 'sw.js'];
const REFERRING = ['manifest.webmanifest'];  // hashed after the files it names
const HASHED = /^(.+)\.([0-9a-f]{12})(\.[^.]+)$/;

const hash = (bytes) => crypto.createHash('sha256').update(bytes).digest('hex').slice(0, 12);

function hashedName(name, bytes) {
  const ext = path.extname(name);
  return `${name.slice(0, name.length - ext.length)}.${hash(bytes)}${ext}`;
}

// Each name between quotes in `text` that the map knows, renamed.
function renamed(text, names) {
  return text.replace(/"([^"<>]+)"/g, (whole, name) => (names[name] ? `"${names[name]}"` : whole));
}

function versionSite(staging, site) {
  const names = {};
  const files = {};
  const leaves = fs.readdirSync(staging).filter((name) => !FIXED.includes(name) && !REFERRING.includes(name));
  for (const name of [...leaves.sort(), ...REFERRING]) {
    let bytes = fs.readFileSync(path.join(staging, name));
    if (REFERRING.includes(name)) bytes = Buffer.from(renamed(bytes.toString('utf8'), names));
    names[name] = hashedName(name, bytes);
    files[names[name]] = bytes;
  }
  const listed = JSON.stringify(names).replace(/</g, '\\u003c');
  const index = renamed(fs.readFileSync(path.join(staging, 'index.html'), 'utf8'), names)
    .replace('<script', `<script id="site-files" type="application/json">${listed}</script>\n<script`);
  const version = hash(JSON.stringify(names) + index);
  const worker = fs.readFileSync(path.join(staging, 'sw.js'), 'utf8')
    .replace(/^const VERSION = .*$/m, `const VERSION = '${version}';`)
    .replace(/^const SITE = .*$/m, `const SITE = ${JSON.stringify(['./', 'index.html', ...Object.values(names).sort()])};`);

  // The site directory holds this version alone: earlier builds' files go,
  // under plain names too.
  fs.mkdirSync(site, { recursive: true });
  for (const name of fs.readdirSync(site)) {
    if (FIXED.includes(name) || HASHED.test(name) || names[name]) fs.rmSync(path.join(site, name));
  }
  for (const [name, bytes] of Object.entries(files)) fs.writeFileSync(path.join(site, name), bytes);
  fs.writeFileSync(path.join(site, 'sw.js'), worker);
  fs.writeFileSync(path.join(site, 'index.html'), index);
  return { version, names };
}

module.exports = { versionSite, HASHED, hash };

if (require.main === module) {
  const [staging, site] = process.argv.slice(2);
  if (!staging || !site) {
    console.error('usage: node programs/web/version_site.js STAGING SITE');
    process.exit(2);
  }
  versionSite(staging, site);
}
