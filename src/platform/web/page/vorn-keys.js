// The keyboard on the page: the keys the game reads go to it, the browser keeps the rest.
// SPDX-License-Identifier: GPL-2.0-or-later
//
// The game types every code from Backspace up into the name on the title menu, ends its
// waits on any key, and otherwise reads Enter, Escape and the cursor keys; F4 quits, F12
// takes a screenshot and Alt+Enter switches full screen. Those keys are the game's. The
// keys it has no use of its own for (Tab, and F1 to F10 but F4 and F5) are the game's only
// while it reads them, and the browser's elsewhere. Reload, history, the browser's full
// screen (F11), its shortcuts and the editing keys (Home, Delete, ...) always stay the
// browser's.
'use strict';

Module.vornParts = Module.vornParts || {};

Module.vornParts.keys = function (page) {
  const keyboard = page.keyboard;
  const gameKeys = new Set([
    'Enter', 'Backspace', 'Escape', 'ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'F4',
    'F12',
  ]);
  const spareKeys = new Set(['Tab', 'F1', 'F2', 'F3', 'F6', 'F7', 'F8', 'F9', 'F10']);
  // The phases whose waits end on any key: the blink of the winning five, the wait after a
  // win, and the choice after the rankings.
  const anyKeyPhases = new Set(['MatchEnd', 'Scoring', 'NextChoice']);
  // Text that an on-screen keyboard commits at once (a suggestion, a correction) is handed
  // on a key at a time, this far apart: the menu drops keys typed while it handles one.
  const typedKeyGapMs = 50;

  function isText(event) {
    const shortcut = event.ctrlKey || event.metaKey || event.altKey;
    return [...event.key].length === 1 && (!shortcut || event.getModifierState('AltGraph'));
  }

  function isGameKey(event) {
    if (isText(event)) {
      return true;
    }
    if (event.ctrlKey || event.metaKey || event.altKey) {
      return false;
    }
    if (gameKeys.has(event.key)) {
      return true;
    }
    const phase = page.phase();
    return spareKeys.has(event.key) &&
           (anyKeyPhases.has(phase) || (event.key === 'Tab' && phase === 'Menu'));
  }

  window.addEventListener('keydown', (event) => {
    // A key that confirms or edits an input method's composition is the composition's.
    if (!page.isRunning() || event.isComposing || event.keyCode === 229) {
      return;
    }
    if (event.key === 'Enter' && event.altKey && !event.ctrlKey && !event.metaKey) {
      event.preventDefault();
      toggleFullscreen();
      return;
    }
    if (isGameKey(event)) {
      event.preventDefault();
      page.push({ kind: 1, a: event.repeat ? 1 : 0, text: event.key });
      if (event.key === 'Enter' && event.target === keyboard) {
        startTypedText();
      }
    }
  });

  function toggleFullscreen() {
    const done = document.fullscreenElement ? document.exitFullscreen()
                 : document.documentElement.requestFullscreen &&
                   document.documentElement.requestFullscreen();
    // A refusal (no gesture, an embedding page that forbids it) leaves the page as it was.
    if (done && done.catch) {
      done.catch(() => {});
    }
  }

  // --- The hidden text field that brings up a touch device's keyboard ------------------
  // On-screen keyboards often send no usable key events, only the text the field takes,
  // and composing ones rewrite the word in progress at every letter. So the field is left
  // alone while it is typed in: what changed since the last look (characters added, or
  // taken back by Backspace or a correction) goes to the game.
  let given = '';  // the field's text as far as the game has had it
  let queue = [];
  let feeding = null;

  function startTypedText() {
    given = '';
    keyboard.value = '';
  }

  function feed() {
    feeding = null;
    const next = queue.shift();
    if (next) {
      page.push(next);
      feeding = setTimeout(feed, typedKeyGapMs);
    }
  }

  function hand(event) {
    queue.push(event);
    if (!feeding) {
      feed();
    }
  }

  keyboard.addEventListener('input', () => {
    const now = [...keyboard.value];
    const before = [...given];
    let same = 0;
    while (same < now.length && same < before.length && now[same] === before[same]) {
      ++same;
    }
    for (let i = same; i < before.length; ++i) {
      hand({ kind: 1, a: 0, text: 'Backspace' });
    }
    for (const character of now.slice(same)) {
      hand({ kind: 2, text: character });
    }
    given = keyboard.value;
  });
  // Backspace in an empty field changes nothing there, but the game's name may still hold
  // characters.
  keyboard.addEventListener('beforeinput', (event) => {
    if (event.inputType === 'deleteContentBackward' && keyboard.value === '') {
      hand({ kind: 1, a: 0, text: 'Backspace' });
    }
  });
  keyboard.addEventListener('focus', startTypedText);
};
