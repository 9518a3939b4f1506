// The picture on the page: as large as the window allows, sharp, exact in device pixels.
// SPDX-License-Identifier: GPL-2.0-or-later
//
// The canvas is sized in device pixels and given the CSS size that makes exactly those, so
// the browser shows it one to one. The game's 640 x 480 picture is drawn into it at a whole
// number of device pixels per screen pixel where that fills the room, and otherwise with
// "sharp bilinear" scaling: a whole-number step up, then one smooth step down to the size
// that fits, so every edge blurs over one device pixel at most. Points on the page map to
// screen pixels through the same device pixels.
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

  // The canvas's device pixels as the browser reports them: the picture fills them, at a
  // whole multiple when one fits them within a pixel or two of slack.
  function useDeviceSize(deviceWidth, deviceHeight) {
    if (canvas.width !== deviceWidth || canvas.height !== deviceHeight) {
      canvas.width = deviceWidth;
      canvas.height = deviceHeight;
    }
    const whole = Math.round(Math.min(deviceWidth / width, deviceHeight / height));
    const spareX = deviceWidth - whole * width;
    const spareY = deviceHeight - whole * height;
    if (whole >= 1 && spareX >= 0 && spareY >= 0 && spareX <= 2 && spareY <= 2) {
      picture = { x: spareX >> 1, y: spareY >> 1, width: whole * width, height: whole * height,
                  whole: true };
    } else {
      picture = { x: 0, y: 0, width: deviceWidth, height: deviceHeight, whole: false };
    }
    context2d.fillStyle = '#000';
    context2d.fillRect(0, 0, deviceWidth, deviceHeight);
    draw();
  }

  // The largest 4:3 box of whole device pixels that fits the room, placed on whole device
  // pixels at its centre.
  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const room = stage.getBoundingClientRect();
    // The tiny allowance keeps 1365.9999 device pixels from losing one.
    const roomWidth = Math.floor(room.width * ratio + 1e-3);
    const roomHeight = Math.floor(room.height * ratio + 1e-3);
    const scale = Math.min(roomWidth / width, roomHeight / height);
    const deviceWidth = Math.max(1, Math.min(roomWidth, Math.round(width * scale)));
    const deviceHeight = Math.max(1, Math.min(roomHeight, Math.round(height * scale)));
    canvas.style.left = Math.floor((roomWidth - deviceWidth) / 2) / ratio + 'px';
    canvas.style.top = Math.floor((roomHeight - deviceHeight) / 2) / ratio + 'px';
    canvas.style.width = deviceWidth / ratio + 'px';
    canvas.style.height = deviceHeight / ratio + 'px';
    if (!observesDevicePixels) {
      useDeviceSize(deviceWidth, deviceHeight);
    }
  }

  // Where the browser can say how many device pixels the canvas covers once laid out, that
  // count is the canvas's size: a CSS size of 853.33 px must still be 2560 device pixels.
  let observesDevicePixels = false;
  if (window.ResizeObserver) {
    const canvasObserver = new ResizeObserver((entries) => {
      const size = entries[entries.length - 1].devicePixelContentBoxSize;
      if (size && size[0]) {
        useDeviceSize(size[0].inlineSize, size[0].blockSize);
      }
    });
    try {
      canvasObserver.observe(canvas, { box: 'device-pixel-content-box' });
      observesDevicePixels = true;
    } catch (error) {
      canvasObserver.disconnect();
    }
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

  // The game's own picture, for the tests: the canvas shows it scaled.
  Module.vornScreenPixels = () => frameContext.getImageData(0, 0, width, height).data;

  return {
    present,
    frame,
    screenPoint,
    pagePoint,
    // CSS pixels per screen pixel.
    scale: () => picture.width / width / (window.devicePixelRatio || 1),
    onPresent: (listener) => presentListeners.push(listener),
  };
};
