// Starts the game on the page: the program's arguments, its messages, and the moment its
// first frame is drawn (window.beeyardFirstFrameMs, from the start of the page load).
'use strict';

(function() {
  var message = document.getElementById('message');
  var show = function(text) {
    message.textContent = text;
    message.hidden = !text;
  };
  // Safari zooms on a pinch even where the page forbids it, unless told no here.
  document.addEventListener('gesturestart', function(e) { e.preventDefault(); });
  // Phones may take the GPU away from a page in the background. The progress is saved at
  // every change, so when it comes back the page simply starts again.
  var canvas = document.getElementById('canvas');
  canvas.addEventListener('webglcontextlost', function(e) { e.preventDefault(); });
  canvas.addEventListener('webglcontextrestored', function() { location.reload(); });

  // A few of the program's options may come with the address: ?seed=7&save=other&dt=0.02.
  var args = ['--scene', '/assets/farm.scene.json'];
  var query = new URLSearchParams(location.search);
  ['seed', 'save', 'dt'].forEach(function(option) {
    if (query.get(option)) args.push('--' + option, query.get(option));
  });
  // The game's log lines reach the console only when asked for: ?log=1.
  if (query.get('log') === '1') args.push('--log', '-');

  window.Module = {
    canvas: canvas,
    arguments: args,
    print: function(line) { console.log(line); },
    printErr: function(line) {
      console.warn(line);
      // The program's own complaints (no WebGL2, a broken scene) are the player's news.
      if (line.indexOf('beeyard: ') === 0) show(line.slice(9));
    },
    onFirstFrame: function() {
      window.beeyardFirstFrameMs = performance.now();
      show('');
    },
    onAbort: function(what) { show('The game stopped: ' + what); },
  };
  if (typeof WebAssembly !== 'object') show('This browser cannot run the game (no WebAssembly).');
})();
