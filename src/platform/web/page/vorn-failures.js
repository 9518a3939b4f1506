// What the page says when it cannot start: one plain sentence per missing or damaged file,
// one console line, and a line under the picture for what the player should know.
// SPDX-License-Identifier: GPL-2.0-or-later
'use strict';

(function () {
  function missing(what, file) {
    return 'The game\'s ' + what + ' (' + file + ') could not be loaded: reload the page, and ' +
           'if that does not help, the site is missing ' + file + '.';
  }
  const sentences = {
    wasmMissing: missing('program', 'vorn.wasm'),
    wasmDamaged: 'The game\'s program (vorn.wasm) is damaged and cannot run: reload the ' +
                 'page, and if that does not help, the site\'s copy of vorn.wasm is damaged.',
    dataMissing: missing('pictures', 'vorn.data'),
  };

  // The sentence for what the runtime reported, or the report itself when it names none
  // of the page's files.
  function plainFailure(text) {
    if (/vorn\.data/.test(text)) {
      return sentences.dataMissing;
    }
    return text;
  }

  // One line under the picture; each distinct line goes to the console once.
  const noticesSaid = new Set();
  Module.vornNotice = (text) => {
    const line = document.getElementById('notice');
    line.textContent = text;
    line.hidden = false;
    if (!noticesSaid.has(text)) {
      noticesSaid.add(text);
      console.warn('vorn: ' + text);
    }
  };

  // The program is fetched here rather than by the runtime, so that a missing file and a
  // damaged one are told apart, and neither ends in the runtime's abort.
  Module.instantiateWasm = (imports, receiveInstance) => {
    const fail = (sentence) => () => {
      throw new Error(sentence);
    };
    fetch('vorn.wasm', { credentials: 'same-origin' })
        .then((response) => {
          if (!response.ok) {
            throw new Error(sentences.wasmMissing);
          }
          return response.arrayBuffer();
        }, fail(sentences.wasmMissing))
        .then((bytes) => WebAssembly.instantiate(bytes, imports)
            .catch(fail(sentences.wasmDamaged)))
        .then((result) => receiveInstance(result.instance, result.module),
              (error) => Module.vornShowError(error.message));
    return {};
  };

  Module.vornFailure = { plainFailure };
})();
