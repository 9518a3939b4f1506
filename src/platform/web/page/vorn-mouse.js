// The mouse on the page: its moves and buttons as the game's mouse, at fractional positions.
// SPDX-License-Identifier: GPL-2.0-or-later
//
// Pointer events, unlike mouse events, carry the fractional positions of a screen scaled by
// 125 % or 150 %, so every screen pixel can be pointed at. Touch has a script of its own
// (vorn-touch.js).
'use strict';

Module.vornParts = Module.vornParts || {};

Module.vornParts.mouse = function (page) {
  const canvas = page.canvas;
  const screen = page.screen;
  // The DOM's button bits (1 left, 2 right, 4 middle) are the game's.
  const buttonBits = [1, 2, 4];
  let held = 0;  // the buttons the game was last told are down

  // Tells the game where the pointer is and which buttons changed; `mayPress` is false where
  // only a release counts (outside the canvas).
  function follow(event, mayPress) {
    if (event.pointerType === 'touch') {
      return;
    }
    const point = screen.screenPoint(event.clientX, event.clientY);
    page.push({ kind: 3, a: point.x, b: point.y });
    const buttons = event.buttons & 7;
    for (const bit of buttonBits) {
      const down = (buttons & bit) !== 0;
      if (down !== ((held & bit) !== 0) && (mayPress || !down)) {
        held ^= bit;
        page.push({ kind: 4, a: bit, b: down ? 1 : 0 });
      }
    }
  }

  canvas.addEventListener('pointerdown', (event) => {
    if (event.pointerType === 'touch') {
      return;
    }
    event.preventDefault();
    canvas.focus();
    // As the desktop does while a button is held: moves and the release outside the window
    // still reach the game.
    canvas.setPointerCapture(event.pointerId);
    follow(event, true);
  });
  canvas.addEventListener('pointermove', (event) => follow(event, true));
  window.addEventListener('pointerup', (event) => {
    if (held !== 0) {
      follow(event, false);
    }
  });
  canvas.addEventListener('contextmenu', (event) => event.preventDefault());
};
