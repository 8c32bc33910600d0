// Starts the game on the page: the program's files under the start screen, the program's
// arguments, its messages, and the moment its first frame is drawn
// (window.beeyardFirstFrameMs, from the start of the page load).
'use strict';

(function() {
  var message = document.getElementById('message');
  var start = document.getElementById('start');
  var elsewhere = '';
  var show = function(text) {
    // Until the first frame, what stops the start is said on the start screen.
    if (!start.hidden && text) return startStopped(text);
    message.textContent = text;
    message.hidden = !text;
  };
  // News about the save, in a strip at the bottom, clear of the counters, that lets every
  // touch through.
  var strip = function(text) {
    message.style.cssText = 'top: auto; bottom: 0.5em; padding: 0.4em; border-radius: 0.5em; font-size: 14px; ' +
        'background: rgba(0, 0, 0, 0.55); pointer-events: none;';
    show(text);
  };
  var savedAgainShown = null;  // the timer that takes "saved again" off the page
  // Safari zooms on a pinch even where the page forbids it, unless told no here.
  document.addEventListener('gesturestart', function(e) { e.preventDefault(); });
  // Phones may take the GPU away from a page in the background. The progress is saved at
  // every change, so when it comes back the page simply starts again.
  var canvas = document.getElementById('canvas');
  canvas.addEventListener('webglcontextlost', function(e) { e.preventDefault(); });
  canvas.addEventListener('webglcontextrestored', function() { location.reload(); });
  // Leaving the page (a reload, another address): the GPU lets go of the farm at once,
  // while the next page is fetched, instead of after it (the next page waited for that).
  // Should the page stay after all (a cancelled navigation), its next touch starts it again.
  var letGo = null;
  addEventListener('beforeunload', function() {
    if (window.beeyardFirstFrameMs === undefined || letGo) return;
    letGo = canvas.getContext('webgl2').getExtension('WEBGL_lose_context');
    if (letGo) letGo.loseContext();
  });
  addEventListener('pointerdown', function() { if (letGo) location.reload(); }, true);
  addEventListener('pageshow', function(e) { if (e.persisted && letGo) location.reload(); });

  // A few of the program's options may come with the address: ?seed=7&save=other&dt=0.02&quality=high.
  var args = ['--scene', '/assets/farm.scene.json'];
  var query = new URLSearchParams(location.search);
  ['seed', 'save', 'dt', 'quality'].forEach(function(option) {
    if (query.get(option)) args.push('--' + option, query.get(option));
  });
  // The bot plays the farm by touch: ?autoplay=1.
  if (query.get('autoplay') === '1') args.push('--autoplay');
  // The game's log lines reach the console only when asked for: ?log=1.
  if (query.get('log') === '1') args.push('--log', '-');

  if (query.get('record') === '1') keepRecording(args);

  // The build names the program's files by their content's hash, and writes their sizes
  // (web/stage.mjs).
  var programFiles = {wasm: 'beeyard.wasm', data: 'beeyard.data', js: 'beeyard.js'};
  var kProgramSizes = {};

  window.Module = {
    canvas: canvas,
    arguments: args,
    locateFile: function(name) { return programFiles[name.split('.').pop()] || name; },
    print: function(line) { console.log(line); },
    printErr: function(line) {
      console.warn(line);
      // The program's own complaints (no WebGL2, a broken scene) are the player's news.
      if (line.indexOf('beeyard: ') === 0) show(line.slice(9));
    },
    onRuntimeInitialized: function() { performance.mark('beeyard-runtime'); },
    onFirstFrame: function() {
      window.beeyardFirstFrameMs = performance.now();
      start.hidden = true;  // the same frame shows the farm
      show(elsewhere);
      keepScreenOn(true);
      keepForOffline();
    },
    // Another tab owns the save: this one plays, saves nothing, and says so all along.
    onSaveElsewhere: function() {
      elsewhere = 'The game is open in another tab: progress in this tab is not saved.';
      strip(elsewhere);
    },
    // The browser's storage refused the progress (full, or taken away): the player hears it
    // until it is saved again, and hears that too, for a moment.
    onSaveFailing: function() {
      clearTimeout(savedAgainShown);
      strip('Progress is not saved right now: the browser\'s storage refused it. ' +
            'It is kept while this page stays open.');
    },
    onSaveWritten: function() {
      strip('Progress is saved again.');
      savedAgainShown = setTimeout(function() { show(elsewhere); }, 5000);
    },
    keepScreenOn: keepScreenOn,
    onAbort: function(what) { show('The game stopped: ' + what); },
  };
  // The screen stays on while the game is played (Screen Wake Lock, where the browser
  // has it). The browser lets go of it while the page is hidden, so it is asked for again
  // when the page is shown. A pause calls Module.keepScreenOn(false), the game going on
  // Module.keepScreenOn(true).
  var awake = {wanted: false, lock: null, asking: false};
  function holdScreen() {
    if (!awake.wanted || awake.lock || awake.asking || !navigator.wakeLock || document.hidden) return;
    awake.asking = true;
    navigator.wakeLock.request('screen').then(function(lock) {
      awake.asking = false;
      awake.lock = lock;
      lock.addEventListener('release', function() { if (awake.lock === lock) awake.lock = null; });
      if (!awake.wanted) keepScreenOn(false);
    }, function() { awake.asking = false; });  // refused (a hidden page, a battery saver): the screen may go off
  }
  function keepScreenOn(on) {
    awake.wanted = on;
    if (on) return holdScreen();
    if (awake.lock) awake.lock.release();
    awake.lock = null;
  }
  document.addEventListener('visibilitychange', holdScreen);

  // Once the game runs, the service worker keeps the page's files for play without the
  // network (web/sw.js); registering it later keeps it out of the start's way.
  function keepForOffline() {
    if (!('serviceWorker' in navigator)) return;
    navigator.serviceWorker.register('sw.js').catch(function(e) {
      console.log('the page cannot be kept for offline play: ' + e.message);
    });
  }
  if (typeof WebAssembly !== 'object') {
    show('This browser cannot run the game (no WebAssembly).');
  } else {
    fetchProgram();
  }

  // The start screen's bar: the bytes of the program's files that have arrived, of all of them.
  function startStopped(text) {
    document.getElementById('bar').hidden = true;
    document.getElementById('status').textContent = text;
  }
  var arrived = {wasm: 0, data: 0, js: 0};
  var barDue = false;
  function showArrived() {
    if (barDue) return;
    barDue = true;
    requestAnimationFrame(function() {  // once a frame, however many pieces came
      barDue = false;
      var got = 0, all = 0;
      for (var name in arrived) {
        got += arrived[name];
        all += kProgramSizes[name] || 0;
      }
      var percent = all ? Math.min(100, Math.floor(100 * got / all)) : 0;
      var bar = document.getElementById('bar');
      bar.firstElementChild.style.width = percent + '%';
      bar.setAttribute('aria-valuenow', percent);
      document.getElementById('status').textContent = got < all ? 'Loading… ' + percent + '%' : 'Starting…';
    });
  }
  // A file's response; a copy of it counts its bytes into `arrived` as they come. The
  // response itself stays the browser's, so the module compiled from it is kept compiled.
  function fetchCounted(name) {
    return fetch(programFiles[name], {credentials: 'same-origin'}).then(function(response) {
      if (!response.ok) throw new Error(programFiles[name] + ': ' + response.status + ' ' + response.statusText);
      var reader = response.clone().body.getReader();
      var count = function(piece) {
        if (piece.done) return;
        arrived[name] += piece.value.byteLength;
        showArrived();
        return reader.read().then(count);
      };
      reader.read().then(count).catch(function() {});  // a failure is the response's own to tell
      return response;
    });
  }
  // The program's files all come at once. The module compiles while it arrives; the
  // program's script runs once the farm's data is there, which it takes as already loaded.
  function fetchProgram() {
    var failed = function(e) { show('The game could not be loaded (' + e.message + '). Reload the page to try again.'); };
    var compiled = fetchCounted('wasm').then(function(response) {
      // A host that sends the module under another type gets it compiled once it is whole.
      var typed = /^application\/wasm/.test(response.headers.get('Content-Type'));
      if (WebAssembly.compileStreaming && typed) return WebAssembly.compileStreaming(response);
      return response.arrayBuffer().then(function(bytes) { return WebAssembly.compile(bytes); });
    });
    compiled.catch(failed);
    Module.instantiateWasm = function(imports, receive) {
      compiled.then(function(module) {
        return WebAssembly.instantiate(module, imports).then(function(instance) { receive(instance, module); });
      }).catch(failed);
      return {};
    };
    var script = fetchCounted('js').then(function(response) { return response.blob(); });
    var data = fetchCounted('data').then(function(response) { return response.arrayBuffer(); });
    Promise.all([data, script]).then(function(loaded) {
      Module.getPreloadedPackage = function() { return loaded[0]; };
      // From the browser's cache: the file has just come.
      var program = document.createElement('script');
      program.src = programFiles.js;
      program.onerror = function() { failed(new Error(programFiles.js)); };
      document.body.appendChild(program);
    }, failed);
  }

  // ?record=1: the session is recorded (--record) as a touch script that replays it
  // (beeyard --headless --input FILE). The game hands out the lines it recorded since it was
  // last asked; each batch is added to the browser's storage (IndexedDB) as a part of its own,
  // so every line is written once and the recording is kept whole however long the session.
  // The storage keeps this session's recording and the one before it; two links in a corner
  // download them, and window.beeyardRecording('this' or 'before') reads one.
  function keepRecording(args) {
    args.push('--record', '/recording.txt');
    var session = Date.now() + Math.random();  // the sessions' parts sort by when they began
    var part = 0, before = null, db = null;
    var unstored = '';  // lines the storage refused: they go with the next part
    var busy = new Promise(function(resolve) {
      var request;
      try {
        request = indexedDB.open('beeyard-recordings', 1);
      } catch (e) {
        return resolve();  // no storage: the session is not kept
      }
      request.onupgradeneeded = function() { request.result.createObjectStore('parts'); };
      request.onerror = function() { resolve(); };
      request.onsuccess = function() {
        db = request.result;
        forgetOlderSessions(resolve);
      };
    });
    // Only the latest session before this one stays; a recording the page kept before it
    // used this storage counts as the oldest session.
    function forgetOlderSessions(done) {
      var t = db.transaction('parts', 'readwrite'), parts = t.objectStore('parts');
      var old = null;
      try {
        old = localStorage.getItem('beeyard.recording');
      } catch (e) {}
      if (old) parts.put(old, [0, 0]);
      var latest = parts.openKeyCursor(IDBKeyRange.upperBound([session], true), 'prev');
      latest.onsuccess = function() {
        if (!latest.result) return;
        before = latest.result.key[0];
        parts.delete(IDBKeyRange.upperBound([before], true));
      };
      t.oncomplete = function() {
        try {
          localStorage.removeItem('beeyard.recording');
          localStorage.removeItem('beeyard.recording.before');
        } catch (e) {}
        done();
      };
      t.onabort = function() { done(); };
    }
    function put(text) {
      return new Promise(function(resolve) {
        text = unstored + text;
        unstored = text;
        if (!db) return resolve();
        var t = db.transaction('parts', 'readwrite');
        t.objectStore('parts').put(text, [session, part]);
        t.oncomplete = function() {
          part += 1;
          unstored = '';
          resolve();
        };
        t.onabort = function() { resolve(); };  // the storage is full: tried again with the next lines
      });
    }
    var store = function() {
      var text = '';
      try {
        text = window.Module.ccall('beeyard_recording', 'string', [], []);
      } catch (e) {}  // not started yet
      if (text) busy = busy.then(function() { return put(text); });
      return busy;
    };
    window.beeyardRecording = function(which) {
      return store().then(function() {
        var from = which === 'before' ? before : session;
        return new Promise(function(resolve) {
          if (!db || from === null) return resolve(from === session ? unstored : '');
          var read = db.transaction('parts').objectStore('parts').getAll(IDBKeyRange.bound([from], [from, Infinity]));
          read.onsuccess = function() { resolve(read.result.join('') + (from === session ? unstored : '')); };
          read.onerror = function() { resolve(''); };
        });
      });
    };
    setInterval(store, 5000);
    addEventListener('pagehide', store);
    document.addEventListener('visibilitychange', function() { if (document.hidden) store(); });

    var links = document.createElement('div');
    links.style.cssText = 'position: fixed; left: 4px; bottom: 4px; font: 12px sans-serif; z-index: 1';
    [['this session', 'this'], ['the session before', 'before']].forEach(function(link) {
      var a = document.createElement('a');
      a.textContent = '\u2913 ' + link[0];
      a.href = '#';
      a.style.cssText = 'color: #fff; margin-right: 1em';
      a.addEventListener('click', function(e) {
        e.preventDefault();
        window.beeyardRecording(link[1]).then(function(text) {
          if (!text) return;
          var file = document.createElement('a');
          file.href = URL.createObjectURL(new Blob([text], {type: 'text/plain'}));
          file.download = 'beeyard-' + link[0].replace(/ /g, '-') + '.txt';
          file.click();
          setTimeout(function() { URL.revokeObjectURL(file.href); }, 1000);
        });
      });
      links.appendChild(a);
    });
    document.body.appendChild(links);
  }
})();
