// The game's text for screen readers, beside the canvas that sighted players
// see: a live log of the lines the game writes, a turn at a time (a turn is
// what came since the last input ended, up to and with the next prompt and
// the line typed at it), and the whole screen again on request (the "Read the
// screen" button, or Alt+R). The lines come from the program's display
// (SpokenLines) through DrovakPage.spoken.
'use strict';

(function () {
  const log = document.getElementById('reader-log');
  const screenText = document.getElementById('reader-screen');
  const readButton = document.getElementById('read');
  // Older turns go (removals are not announced), so the log stays small to review.
  const KEPT_TURNS = 12;
  const TURN = 0;
  const LINE = 1;
  const TYPING = 2;
  const PICTURE = 3;

  let turn = null;
  let turnDue = true;
  let typing = null;

  function currentTurn() {
    if (turnDue || turn === null) {
      turn = document.createElement('div');
      turn.className = 'turn';
      log.appendChild(turn);
      while (log.children.length > KEPT_TURNS) log.firstElementChild.remove();
      turnDue = false;
      typing = null;
    }
    return turn;
  }

  function paragraph(parent, text) {
    const p = document.createElement('p');
    p.textContent = text;
    parent.appendChild(p);
    return p;
  }

  function spoken(kind, text) {
    if (kind === TURN) {
      turnDue = true;
    } else if (kind === TYPING && typing !== null && !turnDue) {
      typing.textContent = text;  // the line being typed, where it stands
    } else if (kind === TYPING) {
      typing = paragraph(currentTurn(), text);
    } else if (kind === LINE || kind === PICTURE) {
      paragraph(currentTurn(), text);
    }
  }

  // The screen's text put in a live region of its own, emptied first so that
  // the same screen asked for twice is said twice.
  let pending = null;
  function readScreen() {
    if (!window.Module || typeof Module._drovak_web_screen_text !== 'function') return;
    const text = Module.UTF8ToString(Module._drovak_web_screen_text());
    screenText.replaceChildren();
    clearTimeout(pending);
    pending = setTimeout(() => {
      for (const line of text.split('\n')) paragraph(screenText, line);
    }, 100);
  }

  readButton.addEventListener('click', () => {
    readScreen();
    const keys = document.getElementById('keys');
    if (keys) keys.focus();
  });
  // Alt+R (Option+R) anywhere on the page; before the page's own key handling,
  // which would keep it from the browser.
  document.addEventListener('keydown', (event) => {
    if (event.altKey && !event.ctrlKey && !event.metaKey && event.code === 'KeyR') {
      event.preventDefault();
      event.stopImmediatePropagation();
      readScreen();
    }
  }, true);

  window.DrovakReader = Object.freeze({ spoken, readScreen });
})();
