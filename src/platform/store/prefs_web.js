// The browser side of the web store (prefs_web.cpp): one IndexedDB database per save
// path, holding one record per key: a number per integer key, and a Uint8Array under
// 'bytes:' and its key per byte record. Every Set (or Batch of them) is its own transaction,
// committed at once; keys whose transaction failed are written again, with their newest
// value, by the next. A save the browser takes away during play (the site's data cleared)
// is opened again, made afresh, and given every value. The page hears of a failed write
// (Module.onSaveFailing) and of the next that succeeds (Module.onSaveWritten).
mergeInto(LibraryManager.library, {
  $BeeyardSaves: {
    saves: {},
    inFlight: 0,
    kStore: 'prefs',
    kBytes: 'bytes:',
    kOpenTimeoutMs: 5000,  // some private modes never answer
    kLockWaitMs: 1000,

    open: function(name) {
      var save = BeeyardSaves.saves[name] = {
        state: 'loading', db: null, values: {}, problem: '', failed: {}, reported: false,
        lost: false, reopening: false, durability: 'relaxed',
      };
      var finish = function(db, values, problem) {
        if (save.state !== 'loading') {
          if (db) db.close();
          return;
        }
        save.db = db;
        save.values = values || {};
        save.problem = problem;
        save.state = db ? 'ready' : 'memory';
        if (db) BeeyardSaves.watch(save, name);
      };
      if (typeof indexedDB === 'undefined') return finish(null, null, 'this browser offers no IndexedDB');
      setTimeout(function() { finish(null, null, 'the browser storage did not answer'); }, BeeyardSaves.kOpenTimeoutMs);
      // One tab owns a save, for as long as it is open: another tab plays from what the
      // owner has stored, says so, and saves nothing.
      if (typeof navigator !== 'object' || !navigator.locks) return BeeyardSaves.read(name, finish, false);
      var lock = 'beeyard-save:' + name;
      var own = function() {
        BeeyardSaves.read(name, finish, false);
        return new Promise(function() {});  // held until the page goes away
      };
      var elsewhere = function() {
        if (Module['onSaveElsewhere']) Module['onSaveElsewhere']();
        BeeyardSaves.read(name, finish, true);
      };
      // A free lock is taken however long a busy page takes to hear back. Only a held one is
      // waited for, a moment: a page that reloads may find its former self still letting go.
      navigator.locks.request(lock, {ifAvailable: true}, function(free) {
        if (free) return own();
        var waited = new AbortController();
        setTimeout(function() { waited.abort(); }, BeeyardSaves.kLockWaitMs);
        navigator.locks.request(lock, {signal: waited.signal}, own).catch(elsewhere);
      });
    },

    // Reads every record, then hands the open database to `finish`; a tab that does not
    // own the save (`elsewhere`) closes it and hands over the values alone.
    read: function(name, finish, elsewhere) {
      var request;
      try {
        request = indexedDB.open(name, 1);
      } catch (e) {
        return finish(null, null, String(e));
      }
      request.onupgradeneeded = function() { request.result.createObjectStore(BeeyardSaves.kStore); };
      request.onerror = function() { finish(null, null, String(request.error)); };
      request.onsuccess = function() {
        var db = request.result;
        var values = {};
        try {
          var cursor = db.transaction(BeeyardSaves.kStore, 'readonly').objectStore(BeeyardSaves.kStore).openCursor();
          cursor.onsuccess = function() {
            var at = cursor.result;
            if (at) {
              values[String(at.key)] = at.value;
              return at.continue();
            }
            if (!elsewhere) return finish(db, values, '');
            db.close();
            finish(null, values, 'the game is open in another tab');
          };
          cursor.onerror = function() {
            db.close();
            finish(null, null, String(cursor.error));
          };
        } catch (e) {
          db.close();
          finish(null, null, String(e));
        }
      };
    },

    // The browser closes the connection when the site's data is cleared, and another page
    // deleting the database asks it to let go.
    watch: function(save, name) {
      var db = save.db;
      var lost = function() { if (save.db === db) BeeyardSaves.lose(save, name); };
      db.onclose = lost;
      db.onversionchange = lost;
    },

    lose: function(save, name) {
      save.db.close();
      save.db = null;
      save.lost = true;
      for (var key in save.values) save.failed[key] = true;
      err('the browser storage of save ' + name + ' was cleared during play; saving the progress there again');
      BeeyardSaves.reopen(save, name);
    },

    reopen: function(save, name) {
      if (save.reopening) return;
      save.reopening = true;
      var failed = function(error) {
        save.reopening = false;
        BeeyardSaves.failedWrite(save, name, {}, error);
      };
      var request;
      try {
        request = indexedDB.open(name, 1);
      } catch (e) {
        return failed(e);
      }
      request.onupgradeneeded = function() { request.result.createObjectStore(BeeyardSaves.kStore); };
      request.onerror = function() { failed(request.error); };
      request.onsuccess = function() {
        save.reopening = false;
        save.lost = false;
        save.db = request.result;
        BeeyardSaves.watch(save, name);
        BeeyardSaves.writeFailed(save, name);
      };
    },

    // Every key not yet stored, in one transaction.
    writeFailed: function(save, name) {
      var keys = save.failed;
      save.failed = {};
      BeeyardSaves.write(save, name, keys);
    },

    write: function(save, name, keys) {
      var tx;
      try {
        tx = save.db.transaction(BeeyardSaves.kStore, 'readwrite', {durability: save.durability});
        var store = tx.objectStore(BeeyardSaves.kStore);
        for (var key in keys) {
          if (key in save.values) {
            store.put(save.values[key], key);
          } else {
            store.delete(key);  // an erased byte record
          }
        }
      } catch (e) {
        BeeyardSaves.failedWrite(save, name, keys, e);
        // A connection the browser is closing: its close event may come later, or never.
        if (e.name === 'InvalidStateError' && save.db) BeeyardSaves.lose(save, name);
        return;
      }
      BeeyardSaves.inFlight++;
      tx.oncomplete = function() {
        BeeyardSaves.inFlight--;
        if (save.reported) {
          err('save ' + name + ' is written again');
          if (Module['onSaveWritten']) Module['onSaveWritten']();
        }
        save.reported = false;
      };
      tx.onabort = function() {
        BeeyardSaves.inFlight--;
        BeeyardSaves.failedWrite(save, name, keys, tx.error);
      };
      if (tx.commit) tx.commit();
    },

    failedWrite: function(save, name, keys, error) {
      for (var key in keys) save.failed[key] = true;
      if (!save.reported) {
        err('cannot write save ' + name + ' (' + error + '); progress is kept in memory and saved with the next change');
        if (Module['onSaveFailing']) Module['onSaveFailing']();
      }
      save.reported = true;
    },
  },

  // Transactions not yet complete, for pages that want to know their progress is stored.
  $BeeyardSaves__postset: "Module['savesInFlight'] = function() { return BeeyardSaves.inFlight; };",

  beeyard_save_preload__deps: ['$BeeyardSaves'],
  beeyard_save_preload: function(name) {
    name = UTF8ToString(name);
    if (!BeeyardSaves.saves[name]) BeeyardSaves.open(name);
  },

  // 0: not asked for, 1: being read, 2: read and writable, 3: not readable (memory only).
  beeyard_save_state__deps: ['$BeeyardSaves'],
  beeyard_save_state: function(name) {
    var save = BeeyardSaves.saves[UTF8ToString(name)];
    if (!save) return 0;
    return save.state === 'loading' ? 1 : save.state === 'ready' ? 2 : 3;
  },

  // {"values": {...}, "bytes": {key: size, ...}, "problem": "..."} as a string the caller
  // frees; each byte record is then copied out by beeyard_save_copy_bytes.
  beeyard_save_contents__deps: ['$BeeyardSaves'],
  beeyard_save_contents: function(name) {
    var save = BeeyardSaves.saves[UTF8ToString(name)] || {values: {}, problem: ''};
    var values = {}, bytes = {};
    for (var key in save.values) {
      var value = save.values[key];
      if (key.startsWith(BeeyardSaves.kBytes) && value instanceof Uint8Array) {
        bytes[key.slice(BeeyardSaves.kBytes.length)] = value.length;
      } else {
        values[key] = value;
      }
    }
    return allocateUTF8(JSON.stringify({values: values, bytes: bytes, problem: save.problem}));
  },

  beeyard_save_copy_bytes__deps: ['$BeeyardSaves'],
  beeyard_save_copy_bytes: function(name, key, out) {
    var save = BeeyardSaves.saves[UTF8ToString(name)];
    var value = save && save.values[BeeyardSaves.kBytes + UTF8ToString(key)];
    if (value instanceof Uint8Array) HEAPU8.set(value, out);
  },

  // Keeps a copy of a byte record (or, with size -1, its erasure) to go with the next
  // beeyard_save_put, in the same transaction as its values. 1 when kept, 0 when the save
  // plays from memory.
  beeyard_save_stage_bytes__deps: ['$BeeyardSaves'],
  beeyard_save_stage_bytes: function(name, key, bytes, size) {
    var save = BeeyardSaves.saves[UTF8ToString(name)];
    if (!save || !(save.db || save.lost)) return 0;
    key = BeeyardSaves.kBytes + UTF8ToString(key);
    if (size < 0) {
      delete save.values[key];
    } else {
      save.values[key] = HEAPU8.slice(bytes, bytes + size);
    }
    save.failed[key] = true;
    return 1;
  },

  // For a player who starts over: the save's values go into a database of their own
  // (asideName) and the save starts empty. The save is emptied only once the copy is
  // stored; the new game's values written meanwhile are put back in the same transaction,
  // and writes asked for later queue behind it. 1 when begun, 0 when the save plays from memory.
  beeyard_save_set_aside__deps: ['$BeeyardSaves'],
  beeyard_save_set_aside: function(name, asideName) {
    name = UTF8ToString(name);
    asideName = UTF8ToString(asideName);
    var save = BeeyardSaves.saves[name];
    if (!save || !save.db) return 0;
    var old = save.values;
    save.values = {};
    var request = indexedDB.open(asideName, 1);
    request.onupgradeneeded = function() { request.result.createObjectStore(BeeyardSaves.kStore); };
    request.onerror = function() { err('cannot set save ' + name + ' aside (' + request.error + '); it is kept as it was'); };
    request.onsuccess = function() {
      var aside = request.result;
      var copy = aside.transaction(BeeyardSaves.kStore, 'readwrite');
      for (var key in old) copy.objectStore(BeeyardSaves.kStore).put(old[key], key);
      copy.oncomplete = function() {
        aside.close();
        var keys = {};
        var tx = save.db.transaction(BeeyardSaves.kStore, 'readwrite');
        tx.objectStore(BeeyardSaves.kStore).clear();
        for (var k in save.values) keys[k] = true;
        for (var k2 in keys) tx.objectStore(BeeyardSaves.kStore).put(save.values[k2], k2);
      };
    };
    return 1;
  },

  // Writes the values (a JSON object of key: value) in one transaction, with any whose
  // earlier transaction failed. 1 when they went to a transaction, 0 when the save plays
  // from memory.
  beeyard_save_put__deps: ['$BeeyardSaves'],
  beeyard_save_put: function(name, valuesJson, strict) {
    name = UTF8ToString(name);
    var save = BeeyardSaves.saves[name];
    if (!save || !(save.db || save.lost)) return 0;
    var changed = JSON.parse(UTF8ToString(valuesJson));
    for (var key in changed) {
      save.failed[key] = true;
      save.values[key] = changed[key];
    }
    save.durability = strict ? 'strict' : 'relaxed';
    if (save.db) {
      BeeyardSaves.writeFailed(save, name);
    } else {
      BeeyardSaves.reopen(save, name);  // written once it is open
    }
    return 1;
  },
});
