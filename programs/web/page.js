// The page around the game: the canvas sized to the window, the keys (a
// keyboard's, a phone's text field and the command keys), the audio, the
// page's buttons, loading and its failure, records (saved, watched, in a
// link; programs/web/page_records.js carries them) and a read-only view for
// the tests. The
// C++ back ends call in through DrovakPage (page_library.js); the page calls
// the game's exported functions (programs/web/drovak_web.cpp).
'use strict';

(function () {
  const hooks = window.drovakTestHooks || {};
  const PICTURES = ['DROVAK!.SCR', 'endvak.scr'];
  // The PC's display refreshes 70 times a second; characters blink every 16
  // frames, the cursor every 8.
  const CHARACTER_PHASE_MS = 16000 / 70;
  const CURSOR_PHASE_MS = 8000 / 70;
  const MUTE_KEY = 'drovak.muted';
  const BAR_KEY = 'drovak.commandKeys';
  const TURN_KEY = 'drovak.fullScreenTurned';

  function remembered(key) {
    try { return localStorage.getItem(key); } catch (e) { return null; }  // storage may be off
  }
  function remember(key, value) {
    try { localStorage.setItem(key, value); } catch (e) { /* not remembered */ }
  }

  if (typeof WebAssembly !== 'object') {
    document.getElementById('frame').textContent = 'Drovak needs a browser with WebAssembly.';
    return;
  }
  const canvas = document.getElementById('screen');
  const screen = canvas.getContext('2d', { alpha: false });
  const keys = document.getElementById('keys');
  const muteButton = document.getElementById('mute');
  const againButton = document.getElementById('again');
  const pageElement = document.getElementById('page');
  const controls = document.getElementById('controls');
  const commandBar = document.getElementById('command-bar');
  const barButton = document.getElementById('bar');
  const typeButton = document.getElementById('type');
  const fullscreenButton = document.getElementById('fullscreen');
  const turnChoice = document.getElementById('turn');
  const turnBox = document.getElementById('turn-full');
  const statusBox = document.getElementById('status');
  const statusText = document.getElementById('status-text');
  const retryButton = document.getElementById('retry');
  const saveButton = document.getElementById('save');
  const watchButton = document.getElementById('watch');
  const watchFile = document.getElementById('watch-file');
  const copyButton = document.getElementById('copy-link');
  const linkField = document.getElementById('link');
  const records = document.getElementById('records');
  const note = document.getElementById('note');
  const Records = window.DrovakRecords;
  const touch = navigator.maxTouchPoints > 0 || matchMedia('(pointer: coarse)').matches;

  // The site's files under the names they are served by (named by their
  // content; index.html lists them), for the ones the page fetches itself,
  // and back to the names a visitor would know them by.
  const siteFiles = (() => {
    try { return JSON.parse(document.getElementById('site-files').textContent); } catch (e) { return {}; }
  })();
  const served = (name) => siteFiles[name] || name;
  const plainName = (file) => Object.keys(siteFiles).find((name) => siteFiles[name] === file) || file;

  // The pictures are fetched while the program loads; a missing one is
  // simply not there, and the game reports it as the terminal does.
  const pictures = Promise.all(PICTURES.map((name) =>
    fetch(encodeURIComponent(served(name)))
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
  let muted = remembered(MUTE_KEY) === '1';
  let audio = null;
  let gain = null;
  // The page puts the audio to sleep (suspends it) once the last sound has
  // played, so an idle page costs the browser's audio nothing, and wakes it
  // when the game asks the audio clock's time for the next sound.
  const ASLEEP_AFTER_S = 0.25;
  let playingUntil = 0;  // on the audio clock: the end of the last sound queued
  let idleTimer = null;
  let asleep = false;    // suspended by the page, not by the browser
  let waking = false;    // asked to run again after sleeping
  if (!hooks.virtualTime) {
    try {
      const AudioContextClass = window.AudioContext || window.webkitAudioContext;
      audio = new AudioContextClass();
      gain = audio.createGain();
      gain.gain.value = muted ? 0 : 1;
      gain.connect(audio.destination);
      audio.addEventListener('statechange', () => {
        if (audio.state === 'running') {
          waking = false;
          if (playingUntil > 0) sleepWhenPlayed();
        }
        wakeGame();
      });
    } catch (e) {
      audio = null;
    }
  }
  function sleepWhenPlayed() {
    if (idleTimer !== null) clearTimeout(idleTimer);
    const left = playingUntil + ASLEEP_AFTER_S - audio.currentTime;
    idleTimer = setTimeout(() => {
      idleTimer = null;
      // Not running (waking, or held by the browser): the next start rearms it.
      if (audio.state !== 'running') return;
      if (audio.currentTime < playingUntil + ASLEEP_AFTER_S - 0.005) {
        sleepWhenPlayed();
        return;
      }
      asleep = true;
      audio.suspend().catch(() => {});
    }, Math.max(0, left * 1000));
  }
  function wakeAudio() {
    asleep = false;
    waking = true;
    askedAt = performance.now();
    audio.resume().then(wakeGame, () => {});
  }
  const audioLog = [];
  // Browsers let a page sound only after a key or a click: the first one
  // starts the audio. Where the browser still refuses (a setting that blocks
  // all sound), the tunes keep their time silently on the page's clock, a
  // second after the visitor's first key or click (or after the page asked
  // a sleeping audio to wake).
  const REFUSED_AFTER_MS = 1000;
  let askedAt = null;
  let refusalTimer = null;
  function startAudio() {
    if (askedAt === null) askedAt = performance.now();
    if (audio && audio.state !== 'running' && !asleep) audio.resume().then(wakeGame, () => {});
  }
  function audioRefused() {
    if (askedAt === null) return false;
    const waited = performance.now() - askedAt;
    if (waited >= REFUSED_AFTER_MS) return true;
    if (refusalTimer === null) {
      refusalTimer = setTimeout(() => {
        refusalTimer = null;
        wakeGame();
      }, REFUSED_AFTER_MS - waited + 1);
    }
    return false;
  }
  // Whether sound queued now on the audio clock will be heard in its time.
  function audioClockRuns() {
    return audio !== null && (audio.state === 'running' || (waking && !audioRefused()));
  }
  function showMute() {
    muteButton.textContent = muted ? 'Sound off' : 'Sound on';
  }
  muteButton.addEventListener('click', () => {
    muted = !muted;
    remember(MUTE_KEY, muted ? '1' : '0');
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

  // ---- The screen as large as the window allows: the largest whole number
  // of device pixels a pixel that fits (crisp), unless none fits or it would
  // leave more than a quarter of the room unused; then a smooth scale to the
  // most that fits. A touch screen held upright is filled across whatever
  // the scale. The controls go below the screen or beside it, whichever
  // leaves the larger screen; below it (a phone held upright) they fill what
  // the screen leaves.
  const SMALLEST = 0.25;
  function screenScale(deviceWidth, deviceHeight, fillAcross) {
    const most = Math.max(0, Math.min(deviceWidth / 640, deviceHeight / 400));
    const whole = Math.floor(most);
    if (whole >= 1 && whole >= most * (fillAcross ? 0.99 : 0.75)) return { scale: whole, crisp: true };
    return { scale: Math.max(most, SMALLEST), crisp: false };
  }
  function fit() {
    const ratio = window.devicePixelRatio || 1;
    // The layout viewport: a phone's zoom changes innerWidth, not this.
    const { clientWidth, clientHeight } = document.documentElement;
    const upright = touch && clientHeight > clientWidth;
    let best = null;
    const arrange = (layout, measuring) => {
      pageElement.classList.toggle('below', layout === 'below');
      pageElement.classList.toggle('beside', layout === 'beside');
      pageElement.classList.toggle('measuring', measuring);
      pageElement.classList.toggle('with-bar', !commandBar.hidden);
      pageElement.classList.toggle('fill', !measuring && layout === 'below' && !commandBar.hidden);
    };
    for (const layout of ['below', 'beside']) {
      arrange(layout, true);
      const style = getComputedStyle(controls);
      const needs = controls.getBoundingClientRect();
      const across = needs.width + parseFloat(style.marginLeft) + parseFloat(style.marginRight);
      const down = needs.height + parseFloat(style.marginTop) + parseFloat(style.marginBottom);
      const room = layout === 'below' ? [clientWidth, clientHeight - down] : [clientWidth - across, clientHeight];
      const size = screenScale(room[0] * ratio, room[1] * ratio, upright);
      if (best === null || size.scale > best.scale * 1.02) best = { layout, ...size };
    }
    arrange(best.layout, false);
    canvas.classList.toggle('smooth', !best.crisp);
    canvas.style.width = (640 * best.scale / ratio) + 'px';
  }
  window.addEventListener('resize', fit);

  // ---- Full screen, on the button, or when a phone is turned on its side
  // if the player asked for that. A browser may refuse it without a tap:
  // then the next tap on the page asks again.
  const landscape = matchMedia('(orientation: landscape)');
  let fullOnTap = false;
  let fullByTurning = false;
  function enterFullScreen() {
    fullOnTap = false;
    if (document.fullscreenElement) return Promise.resolve();
    return document.documentElement.requestFullscreen().catch(() => { fullOnTap = true; });
  }
  function showFullScreen() {
    fullscreenButton.textContent = document.fullscreenElement ? 'Leave full screen' : 'Full screen';
  }
  if (document.fullscreenEnabled) {
    fullscreenButton.hidden = false;
    fullscreenButton.addEventListener('click', () => {
      fullByTurning = false;
      if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
      else enterFullScreen();
      keys.focus();
    });
    document.addEventListener('fullscreenchange', () => {
      showFullScreen();
      fit();
    });
    if (touch) {
      turnChoice.hidden = false;
      turnBox.checked = remembered(TURN_KEY) === '1';
      turnBox.addEventListener('change', () => remember(TURN_KEY, turnBox.checked ? '1' : '0'));
      landscape.addEventListener('change', () => {
        if (!turnBox.checked) return;
        if (landscape.matches) {
          fullByTurning = true;
          enterFullScreen();
        } else if (fullByTurning) {
          fullByTurning = false;
          fullOnTap = false;
          if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
        }
      });
    }
  }

  // ---- The command keys: shown on touch screens unless the player hid
  // them, remembered across visits; offered to everyone.
  function showBar(shown) {
    commandBar.hidden = !shown;
    barButton.textContent = shown ? 'Hide command keys' : 'Show command keys';
    barButton.setAttribute('aria-expanded', shown ? 'true' : 'false');
    fit();
  }
  barButton.addEventListener('click', () => {
    showBar(commandBar.hidden);
    remember(BAR_KEY, commandBar.hidden ? 'hidden' : 'shown');
    keys.focus();
  });
  const barChoice = remembered(BAR_KEY);
  typeButton.hidden = !touch;
  showBar(barChoice === null ? touch : barChoice === 'shown');

  // ---- Keys.
  function withString(text, call) {
    const size = Module.lengthBytesUTF8(text) + 1;
    const pointer = Module._malloc(size);
    Module.stringToUTF8(text, pointer, size);
    try { return call(pointer); } finally { Module._free(pointer); }
  }
  let running = false;
  let ended = null;
  // Text that came whole: a paste, a phone's keyboard, a command key.
  function typeText(text) {
    if (!text) return;
    if (!running) {
      early.push({ text });
      return;
    }
    if (early.length > 0) typeEarly();
    if (ended !== null) {
      // Return alone on the last screen starts a new game; the rest has no one to read it.
      if (/^(\r\n|\r|\n)$/.test(text)) playAgain();
      return;
    }
    withString(text, (pointer) => Module._drovak_web_text(pointer));
    wakeGame();
  }
  // A key by its KeyboardEvent name: true when the page took it.
  function pressKey(key, modifiers) {
    if (!running) {
      early.push({ key, modifiers });
      return true;
    }
    if (early.length > 0) typeEarly();
    if (ended !== null) {
      if (key !== 'Enter') return false;
      playAgain();
      return true;
    }
    const taken = withString(key, (pointer) => Module._drovak_web_key(pointer, modifiers));
    if (taken) wakeGame();
    return taken;
  }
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
  // focused button or box, which press it.
  document.addEventListener('keydown', (event) => {
    startAudio();
    const onControl = event.target instanceof HTMLButtonElement || event.target instanceof HTMLInputElement;
    if (onControl && (event.key === 'Enter' || event.key === ' ')) return;
    // An input method at work (a phone's keyboard composing a word): its
    // text comes through the text field.
    if (event.isComposing || event.keyCode === 229) return;
    if (!running) {
      keepEarly(event);
      return;
    }
    // Once the program has ended its last screen stands and keys are the
    // browser's again (Tab reaches the play-again button), but Return, which
    // starts a new game.
    if (ended !== null) {
      if (event.key === 'Enter' && !event.ctrlKey && !event.altKey && !event.metaKey) {
        event.preventDefault();
        playAgain();
      }
      return;
    }
    if (event.target !== keys) keys.focus();
    const modifiers = (event.ctrlKey ? 1 : 0) | (event.altKey ? 2 : 0) | (event.metaKey ? 4 : 0) | (event.shiftKey ? 8 : 0);
    if (pressKey(event.key, modifiers)) event.preventDefault();
  });

  // A phone's keyboard and input methods deliver text rather than keys, and
  // may compose a word in the field before they commit it ("g", "gu",
  // "gun", then "gun" for good). The field holds only what is not yet the
  // game's: text is taken from it once committed, so each character reaches
  // the game once, whatever order the browser's events come in.
  let composing = false;
  // The word being composed shows beside the screen, where the game cannot show it yet.
  const composed = document.getElementById('composing');
  function showComposed(text) {
    composed.textContent = text;
    composed.hidden = !text;
  }
  function takeField() {
    const text = keys.value;
    if (!text) return;
    keys.value = '';
    typeText(text);
  }
  keys.addEventListener('compositionstart', () => { composing = true; });
  keys.addEventListener('compositionupdate', (event) => showComposed(event.data));
  keys.addEventListener('compositionend', () => {
    composing = false;
    showComposed('');
    takeField();
  });
  keys.addEventListener('input', (event) => {
    if (composing || event.isComposing) return;
    takeField();
  });
  // An empty field has nothing for a phone's Backspace to delete and no
  // line for its Return to break: those come as edits with no key to see.
  const EDIT_KEYS = { deleteContentBackward: 'Backspace', deleteContentForward: 'Delete',
                      insertLineBreak: 'Enter', insertParagraph: 'Enter' };
  keys.addEventListener('beforeinput', (event) => {
    if (composing || event.isComposing || !EDIT_KEYS[event.inputType] || keys.value !== '') return;
    event.preventDefault();
    startAudio();
    pressKey(EDIT_KEYS[event.inputType], 0);
  });
  keys.addEventListener('paste', (event) => {
    event.preventDefault();
    typeText((event.clipboardData || window.clipboardData).getData('text'));
  });
  for (const kind of ['pointerdown', 'touchend']) {
    document.addEventListener(kind, () => {
      startAudio();
      if (fullOnTap) enterFullScreen();
    });
  }
  window.addEventListener('focus', () => keys.focus());
  keys.focus();

  // A tap on "Tap to type" (or on the screen, which the field covers) brings
  // up the device's keyboard.
  typeButton.addEventListener('click', () => keys.focus());
  // The command keys type what the keys would: a word and Return, or one
  // key. They leave the focus (and a phone's keyboard) where it was.
  commandBar.addEventListener('mousedown', (event) => event.preventDefault());
  commandBar.addEventListener('click', (event) => {
    const button = event.target.closest('button');
    if (!button) return;
    startAudio();
    // A word still being composed comes first: leaving the field commits it.
    if (composing) {
      keys.blur();
      keys.focus();
    }
    if (button.dataset.text) typeText(button.dataset.text + '\n');
    else pressKey(button.dataset.key, 0);
  });

  function playAgain() {
    againButton.hidden = true;
    copyButton.hidden = true;
    linkField.hidden = true;
    watching = false;
    say('');
    ended = null;
    Module._drovak_web_play_again();
    keys.focus();
    wakeGame();
  }
  againButton.addEventListener('click', playAgain);

  // ---- Records: the game saved as a file; a record watched from a file
  // chosen or dropped on the page, or from a link (#watch=) opened; the link
  // to a game played here once it has ended.
  let watching = false;  // the program runs, or ran last, a record given to watch
  let diverged = null;   // the line that says where the watched record stopped replaying
  function say(words) {
    note.textContent = words;
    records.hidden = !words && linkField.hidden;
    fit();
  }
  // Records go both ways as bytes with their length: a key of code 0 is a NUL in one.
  function recordText() {
    const pointer = Module._drovak_web_record();
    return new TextDecoder().decode(Module.HEAPU8.subarray(pointer, pointer + Module._drovak_web_record_size()));
  }
  function watchText(text) {
    const bytes = new TextEncoder().encode(text);
    const pointer = Module._malloc(bytes.length + 1);
    Module.HEAPU8.set(bytes, pointer);
    try { return Module.UTF8ToString(Module._drovak_web_watch(pointer, bytes.length)); } finally { Module._free(pointer); }
  }
  // Before the first game: the seed the address chose, the record to watch.
  function startGames(text) {
    const seed = new URLSearchParams(location.search).get('seed');
    if (seed !== null && withString(seed, (pointer) => Module._drovak_web_choose_seed(pointer)) === 0) {
      say('The address\'s seed is not one of 0 to 255: the game takes the clock\'s.');
    }
    if (text === null) return;
    const refused = watchText(text);
    if (refused) {
      say(`That is not a game to watch: ${refused}.`);
      return;
    }
    watching = true;
    // Browsers sound only after a key or a click: the game waits for the first.
    say('Watching a recorded game (a click or a key starts it with its sound): Space pauses and resumes, ' +
        '+ and - change the speed, Right skips to the next prompt, q or Esc stops.');
  }
  // A record is watched from the start of a fresh page: the game being
  // played, its tunes and pauses, give way at once.
  function watchRecord(text) {
    // A game of the visitor's own under way is given up only when they say so.
    if (!watching && ended === null && inputs > 1 && !window.confirm('Watching ends the game being played here. Watch the record?')) {
      keys.focus();
      return;
    }
    if (!Records.watchOnLoad(text)) {
      say('This browser keeps nothing for the page, so the record cannot be watched here.');
      return;
    }
    if (location.hash) history.replaceState(null, '', location.pathname + location.search);
    location.reload();
  }
  function watchFileOf(file) {
    Records.fromFile(file).then(watchRecord, (error) => say(error.message));
  }
  watchButton.addEventListener('click', () => watchFile.click());
  watchFile.addEventListener('change', () => {
    if (watchFile.files.length > 0) watchFileOf(watchFile.files[0]);
    watchFile.value = '';
    keys.focus();
  });
  const carriesFiles = (event) => event.dataTransfer && Array.from(event.dataTransfer.types).includes('Files');
  document.addEventListener('dragover', (event) => {
    if (!carriesFiles(event)) return;
    event.preventDefault();
    event.dataTransfer.dropEffect = 'copy';
  });
  document.addEventListener('drop', (event) => {
    if (!carriesFiles(event)) return;
    event.preventDefault();
    if (event.dataTransfer.files.length > 0) watchFileOf(event.dataTransfer.files[0]);
  });
  copyButton.addEventListener('click', () => {
    Records.linkHash(recordText()).then((hash) => {
      const link = location.origin + location.pathname + hash;
      linkField.value = link;
      linkField.hidden = false;
      linkField.select();
      const copied = navigator.clipboard ? navigator.clipboard.writeText(link) : Promise.reject(new Error('no clipboard'));
      return copied.then(() => say('The link is copied: whoever opens it watches this game.'),
                         () => say('Copy the link below: whoever opens it watches this game.'));
    }, () => say('This browser cannot make the link.'));
  });
  // The record to watch as the page opens: one chosen or dropped before the
  // page loaded again, or the link's; its text, or null.
  const toWatch = (async () => {
    const kept = Records.takeKept();
    if (kept !== null) return kept;
    try {
      return await Records.fromHash(location.hash);
    } catch (error) {
      say(error.message);
      return null;
    }
  })();
  saveButton.addEventListener('click', () => {
    Records.download(recordText(), Records.fileName(new Date()));
    keys.focus();
  });

  // ---- Loading, and a failure to load told in words.
  function failed(words) {
    statusBox.hidden = false;
    statusText.textContent = words;
    retryButton.hidden = false;
  }
  retryButton.addEventListener('click', () => window.location.reload());
  // A script that does not arrive (its error does not bubble: caught on the way down).
  window.addEventListener('error', (event) => {
    if (event.target instanceof HTMLScriptElement) failed(`The game could not start: ${plainName(event.target.getAttribute('src'))} did not load.`);
  }, true);

  // ---- What the C++ back ends call (page_library.js).
  let inputs = 0;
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
      if (!audio) return performance.now() / 1000;
      // Asked the time, a sleeping audio wakes for the next sound, which is
      // queued on its clock (stood still meanwhile): it is heard as it runs again.
      if (asleep) wakeAudio();
      if (audioClockRuns()) return audio.currentTime;
      return audioRefused() ? performance.now() / 1000 : -1;
    },
    audioRate() {
      return audio ? audio.sampleRate : 48000;
    },
    audioPlay(samples, at) {
      if (hooks.audioLog) audioLog.push({ at, frames: samples.length, now: audio ? audio.currentTime : 0 });
      if (!audioClockRuns()) return;
      const buffer = audio.createBuffer(1, samples.length, audio.sampleRate);
      buffer.copyToChannel(samples, 0);
      const source = audio.createBufferSource();
      source.buffer = buffer;
      source.connect(gain);
      source.start(at);
      playingUntil = Math.max(playingUntil, at + samples.length / audio.sampleRate);
      sleepWhenPlayed();
    },
    spoken(kind, text) {
      if (window.DrovakReader) window.DrovakReader.spoken(kind, text);
    },
    inputStarted(seq) {
      inputs = seq;
    },
    programEnded(status) {
      ended = status;
      inputs = 0;
      againButton.hidden = false;
      // The link is offered for a game played here: a watched record came
      // from a link or a file already.
      if (watching) {
        say(`Watching has ended${diverged === null ? '' : `: ${diverged}`}. ` +
            'Return or Play again starts a game of your own, and Watch a game shows another record.');
        diverged = null;
      } else {
        copyButton.hidden = false;
      }
    },
    // A watched record stopped where it no longer replays: the one line that
    // says so, told once the program has ended.
    watchDiverged(words) {
      diverged = words;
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
      return { running, inputs, waiting: running && Module._drovak_web_waiting_for_key() === 1, ended, wakes, watching,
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
    // The screens shown at the input waits of the record watched (virtual time only).
    waitsShown() {
      const count = Module._malloc(4);
      const pointer = Module._drovak_web_waits_shown(count);
      const n = Module.HEAP32[count >> 2];
      Module._free(count);
      const shown = [];
      for (let i = 0; i < n; ++i) {
        const bytes = Module.HEAPU8.slice(pointer + i * 4002, pointer + (i + 1) * 4002);
        shown.push({ codes: Array.from(bytes.subarray(0, 4000).filter((_, j) => j % 2 === 0)),
                     attrs: Array.from(bytes.subarray(0, 4000).filter((_, j) => j % 2 === 1)),
                     cursor: [bytes[4000], bytes[4001]] });
      }
      return shown;
    },
    audioTime() {
      return audio ? audio.currentTime : null;
    },
  });

  // ---- The Emscripten module: the pictures go into its file system first.
  window.Module = {
    canvas,
    locateFile: (file, prefix) => prefix + served(file),
    preRun: [function () {
      Module.FS.mkdir('/pictures');
      Module.addRunDependency('pictures');
      Module.addRunDependency('record');
      toWatch.then((text) => {
        Module.toWatch = text;
        Module.removeRunDependency('record');
      });
      pictures.then((files) => {
        for (const [name, bytes] of files) {
          if (bytes) Module.FS.writeFile('/pictures/' + name, new Uint8Array(bytes));
        }
        Module.removeRunDependency('pictures');
      });
    }],
    onRuntimeInitialized() {
      running = true;
      statusBox.hidden = true;
      saveButton.hidden = false;
      startGames(Module.toWatch);
      // The program starts right after this and runs to its first wait; the
      // keys kept meanwhile go to it then.
      setTimeout(typeEarly, 0);
    },
    // The program's code did not arrive, or would not compile.
    onAbort(what) {
      failed(running ? 'The game stopped on an error of its own.' : 'The game could not start: its program did not load.');
      console.warn(what);
    },
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
  };

  // Installed or offline, the page starts from the service worker's copy of
  // this version of the site (programs/web/sw.js).
  if ('serviceWorker' in navigator) {
    window.addEventListener('load', () => navigator.serviceWorker.register('sw.js').catch(() => {}));
  }
})();
