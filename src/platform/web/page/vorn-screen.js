// The picture on the page: as large as the window allows, sharp, exact in device pixels.
// SPDX-License-Identifier: GPL-2.0-or-later
//
// The canvas has as many pixels as the device pixels it covers, so the browser shows it one
// to one. The game's 640 x 480 picture is drawn into it at a whole number of device pixels
// per screen pixel where that fills the room, and otherwise with "sharp bilinear" scaling:
// a whole-number step up, then one smooth step down to the size that fits, so every edge
// blurs over one device pixel at most. Points on the page map to screen pixels through the
// same device pixels.
'use strict';

Module.vornParts = Module.vornParts || {};

Module.vornParts.screen = function (canvas, stage) {
  const width = 640;
  const height = 480;
  // The game's picture as it came, and the whole-number step up of it.
  const frame = document.createElement('canvas');
  frame.width = width;
  frame.height = height;
  const frameContext = frame.getContext('2d', { alpha: false });
  const image = frameContext.createImageData(width, height);
  const stepped = document.createElement('canvas');
  const steppedContext = stepped.getContext('2d', { alpha: false });
  const context2d = canvas.getContext('2d', { alpha: false });
  // Where the picture lies in the canvas, in its device pixels; `whole` when it is an exact
  // whole multiple.
  let picture = { x: 0, y: 0, width, height, whole: true };
  const presentListeners = [];

  function present(rgba) {
    image.data.set(rgba);
    frameContext.putImageData(image, 0, 0);
    draw();
    presentListeners.forEach((listener) => listener());
  }

  function draw() {
    if (picture.whole) {
      context2d.imageSmoothingEnabled = false;
      context2d.drawImage(frame, picture.x, picture.y, picture.width, picture.height);
      return;
    }
    const step = Math.max(1, Math.ceil(picture.width / width));
    if (stepped.width !== width * step) {
      stepped.width = width * step;
      stepped.height = height * step;
    }
    steppedContext.imageSmoothingEnabled = false;
    steppedContext.drawImage(frame, 0, 0, stepped.width, stepped.height);
    // 'low' is plain bilinear filtering: no mipmaps, which would blur the step down.
    context2d.imageSmoothingEnabled = true;
    context2d.imageSmoothingQuality = 'low';
    context2d.drawImage(stepped, picture.x, picture.y, picture.width, picture.height);
  }

  // The smallest whole number of CSS pixels that is a whole number of device pixels: 4 at
  // 125 %, 2 at 150 %. Browsers place boxes on whole CSS pixels (an emulated pixel ratio
  // does so too), so a box whose place and size are multiples of it covers exactly its
  // device pixels.
  function alignedStep(ratio) {
    for (let cssPixels = 1; cssPixels <= 64; ++cssPixels) {
      if (Math.abs(cssPixels * ratio - Math.round(cssPixels * ratio)) < 1e-6) {
        return cssPixels;
      }
    }
    return 1;
  }

  // The largest 4:3 picture that fits the room: a whole multiple where one fills it within
  // two device pixels, or else the exact fit. The canvas is the smallest aligned box around
  // it, near the room's centre, in device pixels with the picture at its centre.
  let planned = {};
  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const room = stage.getBoundingClientRect();
    const step = alignedStep(ratio);
    const roomWidth = Math.floor(room.width / step) * step;
    const roomHeight = Math.floor(room.height / step) * step;
    if (roomWidth === planned.roomWidth && roomHeight === planned.roomHeight &&
        ratio === planned.ratio) {
      return;
    }
    planned = { roomWidth, roomHeight, ratio };
    const fits = Math.max(Math.min(Math.round(roomWidth * ratio) / width,
                                   Math.round(roomHeight * ratio) / height), 1e-3);
    const whole = Math.round(fits);
    const scale = whole >= 1 && whole <= fits && (fits - whole) * height <= 2 ? whole : fits;
    const pictureWidth = Math.max(1, Math.floor(width * scale + 1e-6));
    const pictureHeight = Math.max(1, Math.floor(height * scale + 1e-6));
    const boxWidth = Math.min(roomWidth, Math.ceil(pictureWidth / ratio / step - 1e-6) * step);
    const boxHeight = Math.min(roomHeight, Math.ceil(pictureHeight / ratio / step - 1e-6) * step);
    canvas.style.left = Math.floor((roomWidth - boxWidth) / 2 / step) * step + 'px';
    canvas.style.top = Math.floor((roomHeight - boxHeight) / 2 / step) * step + 'px';
    canvas.style.width = boxWidth + 'px';
    canvas.style.height = boxHeight + 'px';
    canvas.width = Math.round(boxWidth * ratio);
    canvas.height = Math.round(boxHeight * ratio);
    picture = {
      x: (canvas.width - pictureWidth) >> 1,
      y: (canvas.height - pictureHeight) >> 1,
      width: pictureWidth,
      height: pictureHeight,
      whole: scale === whole,
    };
    context2d.fillStyle = '#000';
    context2d.fillRect(0, 0, canvas.width, canvas.height);
    draw();
  }

  if (window.ResizeObserver) {
    new ResizeObserver(fit).observe(stage);
  }
  window.addEventListener('resize', fit);
  fit();

  // A point on the page (CSS pixels, fractional where the browser gives them) as a screen
  // pixel. It is taken to device pixels, where the canvas lies on whole ones, and mapped as
  // the desktop maps its window's pixels: truncated toward zero, then held to the screen.
  function screenPoint(clientX, clientY) {
    const ratio = window.devicePixelRatio || 1;
    const box = canvas.getBoundingClientRect();
    const deviceX = clientX * ratio - Math.round(box.left * ratio) - picture.x;
    const deviceY = clientY * ratio - Math.round(box.top * ratio) - picture.y;
    const x = Math.trunc(deviceX * width / picture.width);
    const y = Math.trunc(deviceY * height / picture.height);
    return { x: Math.min(Math.max(x, 0), width - 1), y: Math.min(Math.max(y, 0), height - 1) };
  }

  // The screen pixel's centre as a point on the page.
  function pagePoint(x, y) {
    const ratio = window.devicePixelRatio || 1;
    const box = canvas.getBoundingClientRect();
    return {
      x: (Math.round(box.left * ratio) + picture.x + (x + 0.5) * picture.width / width) / ratio,
      y: (Math.round(box.top * ratio) + picture.y + (y + 0.5) * picture.height / height) / ratio,
    };
  }

  // Where the picture lies on the page, in CSS pixels (the canvas may be a little larger).
  function pictureRect() {
    const ratio = window.devicePixelRatio || 1;
    const box = canvas.getBoundingClientRect();
    const left = (Math.round(box.left * ratio) + picture.x) / ratio;
    const top = (Math.round(box.top * ratio) + picture.y) / ratio;
    return { left, top, right: left + picture.width / ratio, bottom: top + picture.height / ratio,
             width: picture.width / ratio, height: picture.height / ratio };
  }

  // For the tests: the game's own picture (the canvas shows it scaled), and its place.
  Module.vornScreenPixels = () => frameContext.getImageData(0, 0, width, height).data;
  Module.vornPictureRect = pictureRect;

  return {
    present,
    frame,
    screenPoint,
    pagePoint,
    pictureRect,
    // CSS pixels per screen pixel.
    scale: () => picture.width / width / (window.devicePixelRatio || 1),
    onPresent: (listener) => presentListeners.push(listener),
  };
};
