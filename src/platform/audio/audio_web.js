// The browser side of the web's sound (audio_web.cpp). The game's mixer runs on the
// page's thread, with the game; an AudioWorklet on the sound thread plays what it mixed.
// Whenever the worklet has played a chunk it gives the buffer back, and the page mixes
// chunks until a little ahead of the sound clock again; a worklet that runs dry asks.
// Pages without AudioWorklet (not served over https or from this machine) fall back to a
// script node that mixes each buffer when asked. Browsers keep sound off until the player
// first touches the page: the sound is made at the first touch (made before, it would be
// refused with a warning), at the rate the mixer was told. A hidden page holds its sound
// (the music would play on in a tab nobody looks at) and goes on when shown again.
mergeInto(LibraryManager.library, {
  $BeeyardAudio: {
    kSampleRate: 48000,
    context: null,
    node: null,
    kChunkFrames: 256,
    kLeadSeconds: 0.06,  // mixed ahead of the sound clock
    kScriptBufferFrames: 1024,
    kUnlockEvents: ['touchend', 'mousedown', 'keydown'],  // the first of these turns sound on
    unlock: null,
    onVisibility: null,
    mixedUntil: 0,  // in frames of the sound clock
    spare: [],  // chunk buffers the worklet gave back

    // The worklet: plays the chunks it gets in order, silence when it has none (and then
    // asks, once). It holds at most a quarter of a second, so a page that was held up
    // never makes the sound lag behind.
    kWorklet: "class BeeyardSound extends AudioWorkletProcessor {\n" +
              "  constructor() { super(); this.queue = []; this.at = 0; this.queued = 0; this.asked = false;\n" +
              "    this.port.onmessage = (e) => { this.queue.push(e.data); this.queued += e.data.length; this.asked = false;\n" +
              "      while (this.queued - this.at > sampleRate * 0.25) this.giveBack(); }; }\n" +
              "  giveBack() { const chunk = this.queue.shift(); this.queued -= chunk.length; this.at = 0;\n" +
              "    this.port.postMessage(chunk, [chunk.buffer]); }\n" +
              "  process(inputs, outputs) {\n" +
              "    const out = outputs[0][0]; let i = 0;\n" +
              "    while (i < out.length && this.queue.length) {\n" +
              "      const chunk = this.queue[0], n = Math.min(out.length - i, chunk.length - this.at);\n" +
              "      out.set(chunk.subarray(this.at, this.at + n), i); i += n; this.at += n;\n" +
              "      if (this.at === chunk.length) this.giveBack();\n" +
              "    }\n" +
              "    out.fill(0, i);\n" +
              "    if (i < out.length && !this.asked) { this.asked = true; this.port.postMessage(null); }\n" +
              "    return true; } }\n" +
              "registerProcessor('beeyard-sound', BeeyardSound);\n",

    mix: function(out) {
      var samples = Module['_beeyard_audio_mix'](out.length);
      out.set(HEAPF32.subarray(samples >> 2, (samples >> 2) + out.length));
    },

    // Mixes up to the lead; after a pause it starts again from now, not from where it
    // stopped.
    pump: function() {
      var a = BeeyardAudio;
      if (!a.node || a.context.state !== 'running') return;
      var now = Math.floor(a.context.currentTime * a.context.sampleRate);
      a.mixedUntil = Math.max(a.mixedUntil, now);
      var due = now + a.kLeadSeconds * a.context.sampleRate;
      while (a.mixedUntil + a.kChunkFrames <= due) {
        var chunk = a.spare.pop() || new Float32Array(a.kChunkFrames);
        a.mix(chunk);
        a.node.port.postMessage(chunk, [chunk.buffer]);
        a.mixedUntil += a.kChunkFrames;
      }
    },

    startWorklet: function() {
      var a = BeeyardAudio, context = a.context;
      var url = URL.createObjectURL(new Blob([a.kWorklet], {type: 'text/javascript'}));
      context.audioWorklet.addModule(url).then(function() {
        URL.revokeObjectURL(url);
        if (a.context !== context) return;  // closed meanwhile
        a.node = new AudioWorkletNode(context, 'beeyard-sound', {numberOfInputs: 0, outputChannelCount: [1]});
        a.node.port.onmessage = function(e) {
          if (e.data) a.spare.push(e.data);
          a.pump();
        };
        a.node.connect(context.destination);
        a.pump();
      }).catch(function(e) { console.log('sound is off: ' + e.message); });
    },

    startScriptNode: function() {
      var a = BeeyardAudio;
      a.node = a.context.createScriptProcessor(a.kScriptBufferFrames, 0, 1);
      a.node.onaudioprocess = function(event) { a.mix(event.outputBuffer.getChannelData(0)); };
      a.node.connect(a.context.destination);
    },
  },

  // The sample rate the mixer is to mix at, or 0 when the page can make no sound.
  beeyard_audio_open__deps: ['$BeeyardAudio'],
  beeyard_audio_open: function() {
    var a = BeeyardAudio;
    if (typeof AudioContext === 'undefined') return 0;
    a.unlock = function() {
      if (!a.context) {
        try {
          a.context = new AudioContext({sampleRate: a.kSampleRate});
          if (a.context.audioWorklet) a.startWorklet();
          else a.startScriptNode();
        } catch (e) {
          console.log('sound is off: ' + e.message);
          a.context = a.node = null;
        }
      } else if (a.context.state !== 'running') {
        a.context.resume();
      }
    };
    a.kUnlockEvents.forEach(function(type) {
      document.addEventListener(type, a.unlock, true);
    });
    a.onVisibility = function() {
      if (!a.context) return;
      if (document.hidden) a.context.suspend();
      else a.context.resume();
    };
    document.addEventListener('visibilitychange', a.onVisibility);
    if (navigator.userActivation && navigator.userActivation.hasBeenActive) a.unlock();
    return a.kSampleRate;
  },

  beeyard_audio_close__deps: ['$BeeyardAudio'],
  beeyard_audio_close: function() {
    var a = BeeyardAudio;
    a.kUnlockEvents.forEach(function(type) {
      document.removeEventListener(type, a.unlock, true);
    });
    document.removeEventListener('visibilitychange', a.onVisibility);
    if (!a.context) return;
    if (a.node) {
      if (a.node.port) a.node.port.onmessage = null;
      a.node.onaudioprocess = null;
      a.node.disconnect();
    }
    a.context.close();
    a.context = a.node = null;
    a.spare = [];
    a.mixedUntil = 0;
  },
});
