// A static file server for the site, like any static host: the site's files
// by name, 404 for anything else. scripts/web serves build/web with it, and
// the browser tests serve the site with it.
//
//   node programs/web/serve.js DIR [PORT]
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

function serve(site, port = 0) {
  const root = path.resolve(site);
  const server = http.createServer((request, response) => {
    let name;
    try {
      name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    } catch (e) {
      response.writeHead(400).end();
      return;
    }
    // A NUL is in no file's name (and the file system calls throw on one).
    if (name.includes('\0')) {
      response.writeHead(404).end();
      return;
    }
    if (name.endsWith('/')) name += 'index.html';
    const file = path.join(root, path.normalize(name));
    if (!file.startsWith(path.resolve(root) + path.sep)) {
      response.writeHead(404).end();
      return;
    }
    fs.readFile(file, (error, data) => {
      if (error) {
        response.writeHead(404).end();
        return;
      }
      response.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream' });
      response.end(data);
    });
  });
  return new Promise((resolve, reject) => {
    server.on('error', reject);
    // Closing drops the connections a browser keeps open too: the site is gone.
    const close = () => {
      server.close();
      if (server.closeAllConnections) server.closeAllConnections();
    };
    server.listen(port, '127.0.0.1', () => resolve({ url: `http://127.0.0.1:${server.address().port}/`, close }));
  });
}

module.exports = { serve };

if (require.main === module) {
  const [root, port] = process.argv.slice(2);
  if (!root) {
    console.error('usage: node programs/web/serve.js DIR [PORT]');
    process.exit(2);
  }
  serve(root, Number(port || 8080)).then(({ url }) => {
    console.log(`Drovak in your browser: ${url}  (Ctrl+C stops the server)`);
  }, (error) => {
    console.error(`serve: ${error.message}`);
    process.exit(1);
  });
}
