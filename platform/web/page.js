// The page around the game: the canvas, the keys, the audio, the mute and
// play-again buttons, and a read-only view for the tests. The C++ back ends
// call in through DrovakPage (page_library.js); the page calls the game's
// exported functions (web/drovak_web.cpp).
'use strict';

(function () {
  const hooks = window.drovakTestHooks || {};
  const PICTURES = ['DROVAK!.SCR', 'endvak.scr'];
  // The PC's display refreshes 70 times a second; characters blink every 16
  // frames, the cursor every 8.
  const CHARACTER_PHASE_MS = 16000 / 70;
  const CURSOR_PHASE_MS = 8000 / 70;
  const MUTE_KEY = 'drovak.muted';

  if (typeof WebAssembly !== 'object') {
    document.getElementById('frame').textContent = 'Drovak needs a browser with WebAssembly.';
    return;
  }
  const canvas = document.getElementById('screen');
  const screen = canvas.getContext('2d', { alpha: false });
  const keys = document.getElementById('keys');
  const muteButton = document.getElementById('mute');
  const againButton = document.getElementById('again');

  // The pictures are fetched while the program loads; a missing one is
  // simply not there, and the game reports it as the terminal does.
  const pictures = Promise.all(PICTURES.map((name) =>
    fetch(encodeURIComponent(name))
      .then((response) => (response.ok ? response.arrayBuffer() : null))
      .catch(() => null)
      .then((bytes) => [name, bytes])));

  // ---- The game's waits: one sleep at a time, woken by news or its timer.
  let wakeUp = null;
  let sleepTimer = null;
  let wakes = 0;  // times the game was woken, for the tests: an idle page wakes it never
  function wakeGame() {
    if (sleepTimer !== null) {
      clearTimeout(sleepTimer);
      sleepTimer = null;
    }
    const resume = wakeUp;
    wakeUp = null;
    if (resume) {
      ++wakes;
      resume();
    }
  }

  // ---- Sound.
  let muted = false;
  try { muted = localStorage.getItem(MUTE_KEY) === '1'; } catch (e) { /* storage may be off */ }
  let audio = null;
  let gain = null;
  if (!hooks.virtualTime) {
    try {
      const AudioContextClass = window.AudioContext || window.webkitAudioContext;
      audio = new AudioContextClass();
      gain = audio.createGain();
      gain.gain.value = muted ? 0 : 1;
      gain.connect(audio.destination);
      audio.addEventListener('statechange', wakeGame);
    } catch (e) {
      audio = null;
    }
  }
  const audioLog = [];
  // Browsers let a page sound only after a key or a click: the first one
  // starts the audio. Where the browser still refuses (a setting that blocks
  // all sound), the tunes keep their time silently on the page's clock, a
  // second after the visitor's first key or click.
  const REFUSED_AFTER_MS = 1000;
  let gestureAt = null;
  let refusalTimer = null;
  function startAudio() {
    if (gestureAt === null) gestureAt = performance.now();
    if (audio && audio.state !== 'running') audio.resume().then(wakeGame, () => {});
  }
  function audioRefused() {
    if (gestureAt === null) return false;
    const waited = performance.now() - gestureAt;
    if (waited >= REFUSED_AFTER_MS) return true;
    if (refusalTimer === null) {
      refusalTimer = setTimeout(() => {
        refusalTimer = null;
        wakeGame();
      }, REFUSED_AFTER_MS - waited + 1);
    }
    return false;
  }
  function showMute() {
    muteButton.textContent = muted ? 'Sound off' : 'Sound on';
  }
  muteButton.addEventListener('click', () => {
    muted = !muted;
    try { localStorage.setItem(MUTE_KEY, muted ? '1' : '0'); } catch (e) { /* not remembered */ }
    if (gain) gain.gain.value = muted ? 0 : 1;
    showMute();
    startAudio();
    keys.focus();
  });
  showMute();

  // ---- Blinking: a timer runs only while something on the screen blinks.
  let charactersBlink = false;
  let cursorShown = false;
  let blinkTimer = null;
  function blinkPhases() {
    const now = performance.now();
    Module._drovak_web_blink(Math.floor(now / CHARACTER_PHASE_MS) % 2 === 0 ? 1 : 0,
                             Math.floor(now / CURSOR_PHASE_MS) % 2 === 0 ? 1 : 0);
    scheduleBlink();
  }
  function scheduleBlink() {
    if (blinkTimer !== null) clearTimeout(blinkTimer);
    blinkTimer = null;
    if (!charactersBlink && !cursorShown) return;
    const period = cursorShown ? CURSOR_PHASE_MS : CHARACTER_PHASE_MS;
    const now = performance.now();
    blinkTimer = setTimeout(blinkPhases, (Math.floor(now / period) + 1) * period - now + 1);
  }

  // ---- Whole-pixel scaling to fit the window. A window with less room than
  // the screen's 640x400 device pixels gets it shrunk to fit, smoothed (no
  // whole scale is left there), rather than cut off at its edges.
  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const controls = document.getElementById('controls').offsetHeight + 16;
    // The layout viewport: a phone's zoom changes innerWidth, not this.
    const { clientWidth, clientHeight } = document.documentElement;
    const room = Math.min(clientWidth * ratio / 640, Math.max(0, clientHeight - controls) * ratio / 400);
    const shrunk = room < 1;
    const scale = shrunk ? Math.max(room, 0.25) : Math.floor(room);
    canvas.classList.toggle('shrunk', shrunk);
    canvas.style.width = (640 * scale / ratio) + 'px';
  }
  window.addEventListener('resize', fit);
  fit();

  // ---- Keys.
  function withString(text, call) {
    const size = Module.lengthBytesUTF8(text) + 1;
    const pointer = Module._malloc(size);
    Module.stringToUTF8(text, pointer, size);
    try { return call(pointer); } finally { Module._free(pointer); }
  }
  function typeText(text) {
    if (!text) return;
    if (!running) {
      early.push({ text });
      return;
    }
    if (early.length > 0) typeEarly();
    withString(text, (pointer) => Module._drovak_web_text(pointer));
    wakeGame();
  }
  let running = false;
  // Keys typed while the program still loads are kept for its first prompt:
  // the plain keys of the game (characters and the editing keys without Ctrl,
  // Alt or Meta); shortcuts and function keys stay the browser's.
  const EARLY_KEYS = new Set(['Enter', 'Backspace', 'Delete', 'ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown',
                              'Home', 'End', 'Escape', 'Insert', 'Tab']);
  const early = [];
  function keepEarly(event) {
    if (event.ctrlKey || event.altKey || event.metaKey) return;
    if ([...event.key].length !== 1 && !EARLY_KEYS.has(event.key)) return;
    event.preventDefault();
    early.push({ key: event.key, modifiers: event.shiftKey ? 8 : 0 });
  }
  function typeEarly() {
    for (const typed of early.splice(0)) {
      if (typed.text !== undefined) withString(typed.text, (pointer) => Module._drovak_web_text(pointer));
      else withString(typed.key, (pointer) => Module._drovak_web_key(pointer, typed.modifiers));
    }
    wakeGame();
  }
  // Keys anywhere on the page are the game's, but Return and Space on a
  // focused button, which press it.
  document.addEventListener('keydown', (event) => {
    startAudio();
    if (event.target instanceof HTMLButtonElement && (event.key === 'Enter' || event.key === ' ')) return;
    if (event.isComposing || event.keyCode === 229) return;  // the input event brings the text
    if (!running) {
      keepEarly(event);
      return;
    }
    if (early.length > 0) typeEarly();
    // Once the program has ended its last screen stands and keys are the
    // browser's again: Tab reaches the play-again button.
    if (ended !== null) return;
    if (event.target !== keys) keys.focus();
    const modifiers = (event.ctrlKey ? 1 : 0) | (event.altKey ? 2 : 0) | (event.metaKey ? 4 : 0) | (event.shiftKey ? 8 : 0);
    const taken = withString(event.key, (pointer) => Module._drovak_web_key(pointer, modifiers));
    if (taken) {
      event.preventDefault();
      wakeGame();
    }
  });
  // A phone's keyboard and input methods deliver text rather than keys.
  keys.addEventListener('input', () => {
    const text = keys.value;
    keys.value = '';
    typeText(text);
  });
  keys.addEventListener('paste', (event) => {
    event.preventDefault();
    typeText((event.clipboardData || window.clipboardData).getData('text'));
  });
  for (const kind of ['pointerdown', 'touchend']) {
    document.addEventListener(kind, () => { startAudio(); });
  }
  window.addEventListener('focus', () => keys.focus());
  keys.focus();

  againButton.addEventListener('click', () => {
    againButton.hidden = true;
    ended = null;
    Module._drovak_web_play_again();
    keys.focus();
    wakeGame();
  });

  // ---- What the C++ back ends call (page_library.js).
  let inputs = 0;
  let ended = null;
  window.DrovakPage = {
    virtualTime: !!hooks.virtualTime,
    sleep(milliseconds, resume) {
      wakeUp = resume;
      if (milliseconds >= 0) sleepTimer = setTimeout(wakeGame, milliseconds);
    },
    show(heap, pointer, x, y, width, height) {
      const image = new ImageData(new Uint8ClampedArray(heap.buffer, pointer, 640 * 400 * 4), 640, 400);
      screen.putImageData(image, 0, 0, x, y, width, height);
    },
    blinking(characters, cursor) {
      if (characters === charactersBlink && cursor === cursorShown) return;
      charactersBlink = characters;
      cursorShown = cursor;
      scheduleBlink();
    },
    audioNow() {
      // Without Web Audio the tunes keep their time silently on the page's clock.
      if (!audio || (audio.state !== 'running' && audioRefused())) return performance.now() / 1000;
      return audio.state === 'running' ? audio.currentTime : -1;
    },
    audioRate() {
      return audio ? audio.sampleRate : 48000;
    },
    audioPlay(samples, at) {
      if (hooks.audioLog) audioLog.push({ at, frames: samples.length, now: audio ? audio.currentTime : 0 });
      if (!audio || audio.state !== 'running') return;
      const buffer = audio.createBuffer(1, samples.length, audio.sampleRate);
      buffer.copyToChannel(samples, 0);
      const source = audio.createBufferSource();
      source.buffer = buffer;
      source.connect(gain);
      source.start(at);
    },
    inputStarted(seq) {
      inputs = seq;
    },
    programEnded(status) {
      ended = status;
      inputs = 0;
      againButton.hidden = false;
    },
  };

  // ---- The read-only view for tests: the cells the canvas shows, and state.
  window.drovak = Object.freeze({
    screen() {
      const cells = Module._drovak_web_cells();
      const bytes = Module.HEAPU8.slice(cells, cells + 4000);
      const cursor = Module._drovak_web_cursor();
      return {
        codes: Array.from(bytes.filter((_, i) => i % 2 === 0)),
        attrs: Array.from(bytes.filter((_, i) => i % 2 === 1)),
        cursor: [cursor >> 16, (cursor >> 8) & 0xff],
        shape: ['hidden', 'underline', 'block'][cursor & 0xff],
      };
    },
    state() {
      return { running, inputs, waiting: running && Module._drovak_web_waiting_for_key() === 1, ended, wakes,
               muted, audio: audio ? audio.state : 'none', focused: document.activeElement === keys };
    },
    notes() {
      const count = Module._malloc(4);
      const pointer = Module._drovak_web_notes(count);
      const n = Module.HEAP32[count >> 2];
      Module._free(count);
      const words = Module.HEAPU32.slice(pointer >> 2, (pointer >> 2) + 4 * n);
      const kinds = ['note', 'rest', 'gap'];
      const notes = [];
      for (let i = 0; i < n; ++i) {
        notes.push({ kind: kinds[words[4 * i]], ticks: words[4 * i + 1], hz: words[4 * i + 2], sample: words[4 * i + 3] });
      }
      return { rate: Module._drovak_web_sample_rate(), notes };
    },
    audioLog() {
      return audioLog.slice();
    },
  });

  // ---- The Emscripten module: the pictures go into its file system first.
  window.Module = {
    canvas,
    preRun: [function () {
      Module.FS.mkdir('/pictures');
      Module.addRunDependency('pictures');
      pictures.then((files) => {
        for (const [name, bytes] of files) {
          if (bytes) Module.FS.writeFile('/pictures/' + name, new Uint8Array(bytes));
        }
        Module.removeRunDependency('pictures');
      });
    }],
    onRuntimeInitialized() {
      running = true;
      // The program starts right after this and runs to its first wait; the
      // keys kept meanwhile go to it then.
      setTimeout(typeEarly, 0);
    },
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
  };
})();
