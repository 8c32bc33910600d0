// The browser side of the web's sound (audio_web.cpp): a Web Audio graph whose script
// node asks the game's mixer for each buffer, on the page's own thread. Browsers keep
// sound off until the player first touches the page; the first touch turns it on.
mergeInto(LibraryManager.library, {
  $BeeyardAudio: {
    context: null,
    node: null,
    kBufferFrames: 1024,
    kUnlockEvents: ['touchend', 'mousedown', 'keydown'],  // the first of these turns sound on
    unlock: null,
  },

  // The device's sample rate, or 0 when the page can make no sound.
  beeyard_audio_open__deps: ['$BeeyardAudio'],
  beeyard_audio_open: function() {
    var Context = typeof AudioContext !== 'undefined' ? AudioContext
                : typeof webkitAudioContext !== 'undefined' ? webkitAudioContext : null;
    if (!Context) return 0;
    var a = BeeyardAudio;
    try {
      a.context = new Context();
      a.node = a.context.createScriptProcessor(a.kBufferFrames, 0, 1);
    } catch (e) {
      a.context = null;
      return 0;
    }
    a.node.onaudioprocess = function(event) {
      var out = event.outputBuffer.getChannelData(0);
      var samples = Module['_beeyard_audio_mix'](out.length);
      out.set(HEAPF32.subarray(samples >> 2, (samples >> 2) + out.length));
    };
    a.node.connect(a.context.destination);
    a.unlock = function() { if (a.context && a.context.state !== 'running') a.context.resume(); };
    a.kUnlockEvents.forEach(function(type) {
      document.addEventListener(type, a.unlock, true);
    });
    return a.context.sampleRate;
  },

  beeyard_audio_close__deps: ['$BeeyardAudio'],
  beeyard_audio_close: function() {
    var a = BeeyardAudio;
    if (!a.context) return;
    a.kUnlockEvents.forEach(function(type) {
      document.removeEventListener(type, a.unlock, true);
    });
    a.node.onaudioprocess = null;
    a.node.disconnect();
    a.context.close();
    a.context = a.node = null;
  },
});
