// Touch on the page: a tap clicks where it lands; a finger held down aims a cursor above it.
// SPDX-License-Identifier: GPL-2.0-or-later
//
// A cell is 12 to 16 CSS pixels on a phone, smaller than a fingertip. A tap still clicks
// where it lands, as the menu's fields want. A finger that stays down, or slides, aims: the
// game's cursor goes a little above it with a magnified view of the cells there, follows
// the finger, and lifting the finger clicks where the cursor is. The game gets the moves,
// the press and the release a mouse would give, so its trace reads the same. A touch that
// the browser cancels, or a finger that leaves the picture, clicks nowhere: the game is
// never left with a button held down.
'use strict';

Module.vornParts = Module.vornParts || {};

Module.vornParts.touch = function (page) {
  const canvas = page.canvas;
  const keyboard = page.keyboard;
  const screen = page.screen;
  const stage = document.getElementById('stage');
  const magnifier = document.getElementById('magnifier');
  const hint = document.getElementById('touch-hint');
  // A touch lifted sooner than this, having moved less than `tapSlopPx`, is a tap.
  const holdMs = 200;
  const tapSlopPx = 10;
  // How far above the finger the cursor aims, clear of a fingertip (CSS pixels).
  const liftPx = 44;
  // The magnified view: this many screen pixels across (two cells), three CSS pixels each.
  const viewPixels = 40;
  const viewZoom = 3;
  const viewGapPx = 12;
  // What a touch screen needs to be told that the picture's own lines cannot say.
  const hints = {
    Menu: 'Tap the name field to type your name once the tune has ended',
    HumanInput: 'Tap a cell, or hold a finger down to aim with the magnifier and lift it to ' +
                'place the stone',
  };

  let touch = null;  // the finger followed: { id, startX, startY, x, y, aiming, point, timer }

  function followed(event) {
    return touch && [...event.changedTouches].find((t) => t.identifier === touch.id);
  }

  function click(point) {
    page.push({ kind: 3, a: point.x, b: point.y });
    page.push({ kind: 4, a: 1, b: 1 });
    page.push({ kind: 4, a: 1, b: 0 });
    if (page.isRunning() && Module._vorn_opens_keyboard(point.x, point.y)) {
      keyboard.focus();
    } else {
      keyboard.blur();
    }
  }

  // The cursor stands `liftPx` above the finger; over the picture's last `liftPx` the lift
  // shrinks to nothing, so that the bottom rows can be aimed at too.
  function aimedPoint() {
    const bottom = screen.pictureRect().bottom;
    const lift = Math.min(liftPx, Math.max(0, bottom - touch.y));
    return screen.screenPoint(touch.x, touch.y - lift);
  }

  function aim() {
    touch.aiming = true;
    touch.point = aimedPoint();
    page.push({ kind: 3, a: touch.point.x, b: touch.point.y });
    showMagnifier();
  }

  function letGo() {
    if (touch) {
      clearTimeout(touch.timer);
    }
    touch = null;
    magnifier.hidden = true;
  }

  // Above the cursor, or beside it where the picture's top leaves no room.
  function showMagnifier() {
    const ratio = window.devicePixelRatio || 1;
    const sizePx = viewPixels * viewZoom;
    const deviceSize = Math.round(sizePx * ratio);
    if (magnifier.width !== deviceSize) {
      magnifier.width = deviceSize;
      magnifier.height = deviceSize;
      magnifier.style.width = magnifier.style.height = deviceSize / ratio + 'px';
    }
    const room = stage.getBoundingClientRect();
    const at = screen.pagePoint(touch.point.x, touch.point.y);
    let left = at.x - sizePx / 2;
    let top = at.y - viewGapPx - sizePx;
    if (top < room.top) {
      top = at.y - sizePx / 2;
      left = at.x > room.left + room.width / 2 ? at.x - viewGapPx - sizePx : at.x + viewGapPx;
    }
    left = Math.min(Math.max(left, room.left), room.right - sizePx);
    top = Math.min(Math.max(top, room.top), room.bottom - sizePx);
    magnifier.style.left = left - room.left + 'px';
    magnifier.style.top = top - room.top + 'px';
    magnifier.hidden = false;
    drawMagnifier();
  }

  function drawMagnifier() {
    if (!touch || !touch.aiming) {
      return;
    }
    const view = magnifier.getContext('2d', { alpha: false });
    const perPixel = magnifier.width / viewPixels;
    const left = touch.point.x - viewPixels / 2;
    const top = touch.point.y - viewPixels / 2;
    const x0 = Math.max(0, left);
    const y0 = Math.max(0, top);
    const x1 = Math.min(screen.frame.width, left + viewPixels);
    const y1 = Math.min(screen.frame.height, top + viewPixels);
    view.fillStyle = '#000';
    view.fillRect(0, 0, magnifier.width, magnifier.height);
    view.imageSmoothingEnabled = false;
    view.drawImage(screen.frame, x0, y0, x1 - x0, y1 - y0, (x0 - left) * perPixel,
                   (y0 - top) * perPixel, (x1 - x0) * perPixel, (y1 - y0) * perPixel);
  }
  screen.onPresent(drawMagnifier);

  canvas.addEventListener('touchstart', (event) => {
    event.preventDefault();
    noteTouchScreen();
    if (touch) {
      return;  // one finger aims; others are ignored until it lifts
    }
    const first = event.changedTouches[0];
    touch = { id: first.identifier, startX: first.clientX, startY: first.clientY,
              x: first.clientX, y: first.clientY, aiming: false, point: null };
    touch.timer = setTimeout(aim, holdMs);
  }, { passive: false });

  canvas.addEventListener('touchmove', (event) => {
    event.preventDefault();
    const moved = followed(event);
    if (!moved) {
      return;
    }
    touch.x = moved.clientX;
    touch.y = moved.clientY;
    const box = screen.pictureRect();
    if (touch.x < box.left || touch.x >= box.right || touch.y < box.top || touch.y >= box.bottom) {
      letGo();
      return;
    }
    if (touch.aiming) {
      touch.point = aimedPoint();
      page.push({ kind: 3, a: touch.point.x, b: touch.point.y });
      showMagnifier();
    } else if (Math.hypot(touch.x - touch.startX, touch.y - touch.startY) > tapSlopPx) {
      clearTimeout(touch.timer);
      aim();
    }
  }, { passive: false });

  canvas.addEventListener('touchend', (event) => {
    event.preventDefault();
    const lifted = followed(event);
    if (!lifted) {
      return;
    }
    const point = touch.aiming ? touch.point : screen.screenPoint(lifted.clientX, lifted.clientY);
    letGo();
    click(point);
  }, { passive: false });

  canvas.addEventListener('touchcancel', (event) => {
    if (followed(event)) {
      letGo();
    }
  });

  // --- The hint line: below the picture, beside it, or over its bottom edge --------------
  function noteTouchScreen() {
    if (!document.body.classList.contains('touch')) {
      document.body.classList.add('touch');
      placeHint();
    }
  }

  function placeHint() {
    if (!document.body.classList.contains('touch')) {
      return;
    }
    const room = stage.getBoundingClientRect();
    const picture = screen.pictureRect();
    const below = room.bottom - picture.bottom;
    const beside = picture.left - room.left;
    hint.className = below >= 48 ? 'below' : beside >= 120 ? 'beside' : 'over';
    hint.style.top = hint.className === 'below' ? picture.bottom - room.top + 'px' : '';
    hint.style.width = hint.className === 'beside' ? beside - 16 + 'px' : '';
  }

  page.onPhase((name) => {
    hint.textContent = hints[name] || '';
    hint.hidden = !hint.textContent;
    placeHint();
  });
  window.addEventListener('resize', placeHint);
  if (window.matchMedia && window.matchMedia('(any-pointer: coarse)').matches) {
    noteTouchScreen();
  }
};
