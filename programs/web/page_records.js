// Game records on the page: a record saved as a file, a record put into a
// link (#watch=, deflated and in base64url) and taken out of one, a record
// chosen or dropped kept for the next load. The record's text itself is the
// game's (drovak --record's format), read and written by its C++ code; here
// it is only bytes to carry.
'use strict';

window.DrovakRecords = (function () {
  // A record longer than this is not a game's: a link or a file that
  // unpacks to more is refused before it fills the page's memory.
  const LARGEST = 4 << 20;
  const WATCH_KEY = 'drovak.watch';
  const LINK_PREFIX = '#watch=';

  function base64url(bytes) {
    let binary = '';
    for (let i = 0; i < bytes.length; i += 0x8000) binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  }

  // Why a link holds no record, in words that end a sentence.
  class NoRecord extends Error {}

  function fromBase64url(text) {
    if (!/^[A-Za-z0-9_-]*$/.test(text)) throw new NoRecord('it holds characters that are not a record\'s');
    try {
      return Uint8Array.from(atob(text.replace(/-/g, '+').replace(/_/g, '/')), (c) => c.charCodeAt(0));
    } catch (e) {
      throw new NoRecord('it is cut short');
    }
  }

  // All of a stream's bytes, refused beyond LARGEST.
  async function readAll(stream) {
    const reader = stream.getReader();
    const parts = [];
    let size = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      size += value.length;
      if (size > LARGEST) {
        reader.cancel().catch(() => {});
        throw new NoRecord('its record is too large');
      }
      parts.push(value);
    }
    const bytes = new Uint8Array(size);
    let at = 0;
    for (const part of parts) {
      bytes.set(part, at);
      at += part.length;
    }
    return bytes;
  }

  function through(bytes, transform) {
    return readAll(new Blob([bytes]).stream().pipeThrough(transform));
  }

  // The link's part after the page's address that holds `text`.
  async function linkHash(text) {
    const packed = await through(new TextEncoder().encode(text), new CompressionStream('deflate-raw'));
    return LINK_PREFIX + base64url(packed);
  }

  // The record a link's hash holds; null when the hash holds none.
  async function fromHash(hash) {
    if (!hash.startsWith(LINK_PREFIX)) return null;
    try {
      const bytes = await through(fromBase64url(hash.slice(LINK_PREFIX.length)), new DecompressionStream('deflate-raw'))
        .catch((e) => { throw e instanceof NoRecord ? e : new NoRecord('its record does not unpack'); });
      try {
        return new TextDecoder('utf-8', { fatal: true }).decode(bytes);
      } catch (e) {
        throw new NoRecord('its record is not text');
      }
    } catch (e) {
      throw new Error(`The link does not hold a game: ${e.message}.`);
    }
  }

  // Outside text as a message can quote it: C0 and DEL as \x1b, C1 as
  // \u009d, a backslash doubled, as the game's own messages do.
  function printable(text) {
    const hex = (c, digits) => c.charCodeAt(0).toString(16).padStart(digits, '0');
    return text.replace(/[\\\x00-\x1f\x7f-\x9f]/g,
                        (c) => (c === '\\' ? '\\\\' : c < '\x80' ? `\\x${hex(c, 2)}` : `\\u${hex(c, 4)}`));
  }

  // A record file's text, as the player chose or dropped it.
  async function fromFile(file) {
    const name = printable(file.name);
    if (file.size > LARGEST) throw new Error(`${name} is too large for a game record.`);
    const bytes = new Uint8Array(await file.arrayBuffer());
    try {
      return new TextDecoder('utf-8', { fatal: true }).decode(bytes);
    } catch (e) {
      throw new Error(`${name} is not a game record: it is not text.`);
    }
  }

  // The record to watch when the page loads again; false when the browser
  // keeps nothing for the page.
  function watchOnLoad(text) {
    try {
      sessionStorage.setItem(WATCH_KEY, text);
      return true;
    } catch (e) {
      return false;
    }
  }

  // The record kept for this load, taken once.
  function takeKept() {
    try {
      const text = sessionStorage.getItem(WATCH_KEY);
      sessionStorage.removeItem(WATCH_KEY);
      return text;
    } catch (e) {
      return null;
    }
  }

  // The file "Save game" downloads: drovak-YYYY-MM-DD-HHMM.rec, the time the game was saved.
  function fileName(date) {
    const two = (n) => String(n).padStart(2, '0');
    return `drovak-${date.getFullYear()}-${two(date.getMonth() + 1)}-${two(date.getDate())}-` +
           `${two(date.getHours())}${two(date.getMinutes())}.rec`;
  }

  function download(text, name) {
    const url = URL.createObjectURL(new Blob([text], { type: 'text/plain;charset=utf-8' }));
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 1000);
  }

  return Object.freeze({ LARGEST, linkHash, fromHash, fromFile, watchOnLoad, takeKept, fileName, download });
})();
