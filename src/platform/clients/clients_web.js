// The browser side of the outside clients (the *_web.cpp files beside this one): the
// page's settings file, HTTP posts with fetch, the outbox in IndexedDB (what reaches it as
// the page goes waits in localStorage), crash reports kept in localStorage, and the page
// address's campaign parameters.
mergeInto(LibraryManager.library, {
  $BeeyardClients: {
    settings: {state: 0, text: ''},  // 0: not asked, 1: being fetched, 2: done
    outboxes: {},
    crashes: {hooked: false, on: false, version: '', session: ''},
    watching: false,
    leaving: false,
    kRecords: 'records',
    kFacts: 'facts',
    kCrashPrefix: 'beeyard/crash/',
    kLeftPrefix: 'beeyard/outbox-left/',  // + id + '/' + the outbox's name

    text: function(value) { return allocateUTF8(value); },

    answer: function(id, status, body, error, retryAfter) {
      var bodyText = allocateUTF8(body), errorText = allocateUTF8(error), retryText = allocateUTF8(retryAfter || '');
      try {
        Module['_beeyard_http_answer'](id, status, bodyText, errorText, retryText);
      } finally {
        _free(bodyText);
        _free(errorText);
        _free(retryText);
      }
    },

    // Writes to a ready outbox; a failed write loses only what the next launch would resend.
    change: function(name, body) {
      var box = BeeyardClients.outboxes[name];
      if (!box || !box.db) return;
      try {
        var tx = box.db.transaction([BeeyardClients.kRecords, BeeyardClients.kFacts], 'readwrite');
        body(tx.objectStore(BeeyardClients.kRecords), tx.objectStore(BeeyardClients.kFacts));
      } catch (e) {
        err('outbox ' + name + ': ' + e);
      }
    },

    // A page that is going may no longer write to IndexedDB (the browser drops the write),
    // so what reaches an outbox then (the session's end) waits in localStorage, which writes
    // at once, until the next visit moves it into the outbox.
    keepLeft: function(name, id, record) {
      try {
        localStorage.setItem(BeeyardClients.kLeftPrefix + id + '/' + name, record);
      } catch (e) {}
    },
    // The [key, id] of each record left for the outbox `name`.
    left: function(name) {
      var prefix = BeeyardClients.kLeftPrefix, left = [];
      if (typeof localStorage === 'undefined') return left;
      for (var i = 0; i < localStorage.length; i++) {
        var key = localStorage.key(i) || '', slash = key.indexOf('/', prefix.length);
        if (key.indexOf(prefix) === 0 && key.slice(slash + 1) === name) {
          left.push([key, Number(key.slice(prefix.length, slash))]);
        }
      }
      return left;
    },
    // Sent after all (the answer came before the page went): nothing to keep.
    forgetLeft: function(name, from, to) {
      BeeyardClients.left(name).forEach(function(entry) {
        if (entry[1] >= from && entry[1] <= to) localStorage.removeItem(entry[0]);
      });
    },
    takeLeft: function(name, box, db) {
      var known = {}, left = BeeyardClients.left(name);
      box.records.forEach(function(record) { known[record[0]] = true; });
      if (!left.length) return;
      var tx = db.transaction([BeeyardClients.kRecords], 'readwrite');
      left.forEach(function(entry) {
        var record = localStorage.getItem(entry[0]);
        if (known[entry[1]] || !record) return;
        box.records.push([entry[1], record]);
        tx.objectStore(BeeyardClients.kRecords).put(record, entry[1]);
      });
      tx.oncomplete = function() {
        left.forEach(function(entry) { localStorage.removeItem(entry[0]); });
      };
    },

    // Outside text as a report keeps it: every address cut to its file name and position
    // (nothing for the page's own address, which may carry the player's campaign or save;
    // a host may have a name of its own), and a lone half of a UTF-16 pair, which has no
    // UTF-8 form, as U+FFFD.
    reportText: function(text) {
      return String(text)
          .replace(/[a-z][a-z0-9+.-]*:\/\/[^\s()]*/gi, function(address) {
            var parts = /^(.*?)((?::wasm-function\[\d+\])?(?::(?:0x[0-9a-f]+|\d+))*)$/i.exec(address);
            var path = parts[1].replace(/[?#].*$/, '').replace(/^[^:]*:\/\/[^\/]*/, '');
            return (path.split('/').filter(Boolean).pop() || '') + parts[2];
          })
          .replace(/[\uD800-\uDBFF][\uDC00-\uDFFF]|[\uD800-\uDFFF]/g, function(c) { return c.length === 2 ? c : '\uFFFD'; });
    },

    // The report's lines as the desktop writes them, stamped with the moment of the crash.
    keepCrash: function(what, stack) {
      var crashes = BeeyardClients.crashes;
      if (!crashes.on || typeof localStorage === 'undefined') return;
      var now = Date.now(), frame = 0, lines = '';
      try {
        frame = Module['_beeyard_crash_frame']();
        lines = UTF8ToString(Module['_beeyard_crash_log_lines']());
      } catch (e) {}
      var report = 'what: ' + String(what).replace(/\n/g, ' ') + '\ntime: ' + now + '000000' + '\nsession: ' + crashes.session +
                   '\nversion: ' + crashes.version + '\nplatform: web\nframe: ' + frame + '\nbacktrace:\n' +
                   (stack || '') + '\nlast log lines:\n' + lines;
      try {
        localStorage.setItem(BeeyardClients.kCrashPrefix + now, BeeyardClients.reportText(report));
      } catch (e) {}
      crashes.on = false;  // one report per page: what follows a first error is its echo
    },
  },

  // The page may put a settings.conf beside itself (the keys and endpoints of the web build).
  beeyard_settings_preload__deps: ['$BeeyardClients'],
  beeyard_settings_preload: function() {
    var settings = BeeyardClients.settings;
    if (settings.state) return;
    if (typeof fetch !== 'function' || typeof location === 'undefined') {
      settings.state = 2;
      return;
    }
    settings.state = 1;
    fetch('settings.conf', {cache: 'no-store'})
        .then(function(response) { return response.ok ? response.text() : ''; })
        .catch(function() { return ''; })
        .then(function(text) {
          settings.text = text;
          settings.state = 2;
        });
  },
  beeyard_settings_state__deps: ['$BeeyardClients'],
  beeyard_settings_state: function() { return BeeyardClients.settings.state; },
  beeyard_settings_text__deps: ['$BeeyardClients'],
  beeyard_settings_text: function() { return BeeyardClients.text(BeeyardClients.settings.text); },

  beeyard_http_post__deps: ['$BeeyardClients', 'free'],
  beeyard_http_post: function(id, url, header, value, body, timeoutMs) {
    url = UTF8ToString(url);
    var headers = {'Content-Type': 'application/json'};
    headers[UTF8ToString(header)] = UTF8ToString(value);
    body = UTF8ToString(body);
    if (typeof fetch !== 'function') return BeeyardClients.answer(id, 0, '', 'this program has no fetch');
    // A request made as the page goes must outlive it: no timeout of the page's may end it.
    var leaving = BeeyardClients.leaving && body.length < 60000;
    var abort = typeof AbortController === 'function' && !leaving ? new AbortController() : null;
    var timedOut = false;
    var timer = setTimeout(function() {
      timedOut = true;
      if (abort) abort.abort();
    }, timeoutMs);
    fetch(url, {method: 'POST', headers: headers, body: body, redirect: 'error', keepalive: leaving,
                credentials: 'omit', signal: abort ? abort.signal : undefined})
        .then(function(response) {
          // Seen across origins only when the service exposes it (Access-Control-Expose-Headers).
          var retryAfter = (response.headers.get('Retry-After') || '').slice(0, 64);
          return response.text().then(function(text) { return [response.status, text, retryAfter]; });
        })
        .then(function(result) {
          clearTimeout(timer);
          BeeyardClients.answer(id, result[0], result[1].slice(0, 65536), '', result[2]);
        }, function(e) {
          clearTimeout(timer);
          BeeyardClients.answer(id, 0, '', timedOut ? 'timed out after ' + timeoutMs + ' ms' : String(e && e.message || e));
        });
  },

  // One database per outbox name: records under increasing numbers, and the install's facts.
  beeyard_outbox_preload__deps: ['$BeeyardClients'],
  beeyard_outbox_preload: function(name) {
    name = UTF8ToString(name);
    if (BeeyardClients.outboxes[name]) return;
    var box = BeeyardClients.outboxes[name] = {state: 1, db: null, records: [], facts: {}};
    var done = function(db) {
      box.db = db;
      box.state = 2;
    };
    if (typeof indexedDB === 'undefined') return done(null);
    var request;
    try {
      request = indexedDB.open(name, 1);
    } catch (e) {
      return done(null);
    }
    request.onupgradeneeded = function() {
      request.result.createObjectStore(BeeyardClients.kRecords);
      request.result.createObjectStore(BeeyardClients.kFacts);
    };
    request.onerror = function() { done(null); };
    request.onsuccess = function() {
      var db = request.result;
      try {
        var tx = db.transaction([BeeyardClients.kRecords, BeeyardClients.kFacts], 'readonly');
        var records = tx.objectStore(BeeyardClients.kRecords).openCursor();
        records.onsuccess = function() {
          var at = records.result;
          if (!at) return;
          box.records.push([Number(at.key), String(at.value)]);
          at.continue();
        };
        var facts = tx.objectStore(BeeyardClients.kFacts).openCursor();
        facts.onsuccess = function() {
          var at = facts.result;
          if (!at) return;
          box.facts[String(at.key)] = String(at.value);
          at.continue();
        };
        tx.oncomplete = function() {
          try {
            BeeyardClients.takeLeft(name, box, db);
          } catch (e) {}  // they stay for the next visit
          done(db);
        };
        tx.onabort = function() { done(null); };
      } catch (e) {
        done(null);
      }
    };
  },
  beeyard_outbox_state__deps: ['$BeeyardClients'],
  beeyard_outbox_state: function(name) {
    var box = BeeyardClients.outboxes[UTF8ToString(name)];
    return box ? box.state : 0;
  },
  // {"stored": bool, "records": [[id, text], ...], "facts": {...}} as a string the caller frees.
  beeyard_outbox_contents__deps: ['$BeeyardClients'],
  beeyard_outbox_contents: function(name) {
    var box = BeeyardClients.outboxes[UTF8ToString(name)] || {records: [], facts: {}};
    return BeeyardClients.text(JSON.stringify({stored: !!box.db, records: box.records, facts: box.facts}));
  },
  beeyard_outbox_put__deps: ['$BeeyardClients'],
  beeyard_outbox_put: function(name, id, record) {
    name = UTF8ToString(name);
    record = UTF8ToString(record);
    var box = BeeyardClients.outboxes[name];
    if (BeeyardClients.leaving && box && box.db) BeeyardClients.keepLeft(name, id, record);
    BeeyardClients.change(name, function(records) { records.put(record, id); });
  },
  beeyard_outbox_delete__deps: ['$BeeyardClients'],
  beeyard_outbox_delete: function(name, from, to) {
    name = UTF8ToString(name);
    if (BeeyardClients.leaving) BeeyardClients.forgetLeft(name, from, to);
    BeeyardClients.change(name, function(records) { records.delete(IDBKeyRange.bound(from, to)); });
  },
  beeyard_outbox_clear__deps: ['$BeeyardClients'],
  beeyard_outbox_clear: function(name) {
    BeeyardClients.change(UTF8ToString(name), function(records) { records.clear(); });
  },
  beeyard_outbox_set_fact__deps: ['$BeeyardClients'],
  beeyard_outbox_set_fact: function(name, key, value) {
    key = UTF8ToString(key);
    value = UTF8ToString(value);
    BeeyardClients.change(UTF8ToString(name), function(records, facts) { facts.put(value, key); });
  },

  // Uncaught errors, rejected promises and WebAssembly traps (which end in an abort) leave
  // one report in localStorage for the next visit.
  beeyard_crash_hook__deps: ['$BeeyardClients'],
  beeyard_crash_hook: function(version, session) {
    var crashes = BeeyardClients.crashes;
    crashes.version = UTF8ToString(version);
    crashes.session = UTF8ToString(session);
    crashes.on = true;
    if (crashes.hooked || typeof window === 'undefined') return;
    crashes.hooked = true;
    window.addEventListener('error', function(e) {
      BeeyardClients.keepCrash('uncaught error: ' + e.message, e.error && e.error.stack);
    });
    window.addEventListener('unhandledrejection', function(e) {
      var reason = e.reason || {};
      BeeyardClients.keepCrash('unhandled rejection: ' + (reason.message || reason), reason.stack);
    });
    var pageAbort = Module['onAbort'];
    Module['onAbort'] = function(what) {
      BeeyardClients.keepCrash('abort: ' + what, new Error(String(what)).stack);
      if (pageAbort) pageAbort(what);
    };
  },
  beeyard_crash_unhook__deps: ['$BeeyardClients'],
  beeyard_crash_unhook: function() { BeeyardClients.crashes.on = false; },
  // The kept reports as a JSON array of texts (the caller frees it), removed from storage.
  beeyard_crash_take__deps: ['$BeeyardClients'],
  beeyard_crash_take: function() {
    var reports = [];
    if (typeof localStorage !== 'undefined') {
      var keys = [];
      for (var i = 0; i < localStorage.length; i++) {
        var key = localStorage.key(i);
        if (key && key.indexOf(BeeyardClients.kCrashPrefix) === 0) keys.push(key);
      }
      keys.sort().reverse();
      keys.forEach(function(key) {
        reports.push(BeeyardClients.reportText(localStorage.getItem(key)));  // also those of earlier builds
        localStorage.removeItem(key);
      });
    }
    return BeeyardClients.text(JSON.stringify(reports));
  },

  // When the browser leaves the page (a reload, another address, the tab closed), the game's
  // session ends: its last records go out with requests that outlive the page.
  beeyard_clients_watch_page__deps: ['$BeeyardClients'],
  beeyard_clients_watch_page: function() {
    if (BeeyardClients.watching || typeof window === 'undefined') return;
    BeeyardClients.watching = true;
    // Also a page the browser keeps for going back (persisted): most are never shown again,
    // and one that is plays on without sending.
    window.addEventListener('pagehide', function() {
      BeeyardClients.leaving = true;
      Module['_beeyard_clients_page_left']();
    });
    // A phone's browser often ends a hidden page without a pagehide: the analytics session
    // ends when the page hides, its end sent as one that may outlive the page, and a new
    // session begins when the page is shown again.
    document.addEventListener('visibilitychange', function() {
      var hidden = document.visibilityState === 'hidden';
      BeeyardClients.leaving = hidden;
      if (hidden) return Module['_beeyard_clients_page_hidden']();
      // The page stayed: what was kept for the next visit is in the outbox already.
      Object.keys(BeeyardClients.outboxes).forEach(function(name) {
        BeeyardClients.left(name).forEach(function(entry) { localStorage.removeItem(entry[0]); });
      });
      Module['_beeyard_clients_page_shown']();
    });
  },

  // The browser's facts as OpenTelemetry names them, a JSON object (the caller frees it):
  // its low-entropy hints only; not the User-Agent, which may name the phone's model.
  beeyard_browser_facts__deps: ['$BeeyardClients'],
  beeyard_browser_facts: function() {
    var facts = {};
    if (typeof navigator !== 'undefined') {
      var hints = navigator.userAgentData;
      if (hints) {
        facts['browser.brands'] = (hints.brands || []).map(function(b) { return b.brand + ' ' + b.version; });
        facts['browser.platform'] = String(hints.platform || '');
        facts['browser.mobile'] = !!hints.mobile;
      }
      if (navigator.language) facts['browser.language'] = String(navigator.language);
    }
    return BeeyardClients.text(JSON.stringify(facts));
  },

  // The page address's utm_* parameters as a JSON object (the caller frees it).
  beeyard_campaign__deps: ['$BeeyardClients'],
  beeyard_campaign: function() {
    var campaign = {};
    if (typeof location !== 'undefined' && typeof URLSearchParams === 'function') {
      new URLSearchParams(location.search).forEach(function(value, key) {
        if (!/^utm_[a-z_]{1,40}$/.test(key)) return;
        // Cut between characters: half of a UTF-16 pair would make the whole list unreadable.
        var cut = value.slice(0, 200);
        campaign[key] = /[\uD800-\uDBFF]$/.test(cut) ? cut.slice(0, -1) : cut;
      });
    }
    return BeeyardClients.text(JSON.stringify(campaign));
  },
});
