// The page's side of engine/platform in the browser build (linked with --pre-js into every program that uses
// the platform; under node, where the simulator runs, only the calls exist and do nothing).
//
// Saves: the game keeps its files in its data folder, XDG_DATA_HOME. Here that folder is an IndexedDB file
// system, loaded before main runs (so the store opens on the saved file) and written back after each flush of
// the store and whenever the page is hidden or closed.
(function () {
  var SAVES_FOLDER = '/saves';
  var inBrowser = typeof window === 'object' && typeof document === 'object';
  var page = {
    saves: { mounted: false, restored: false, syncing: false, again: false, syncs: 0, error: null },
    wakeLockWanted: false,
    wakeLock: null,
    hiddenSinceLastCall: false,
    running: false,
    safeAreaProbe: null,

    vibrate: function (milliseconds) {
      if (!inBrowser || typeof navigator.vibrate !== 'function') return false;
      // Browsers refuse (and complain) until the player has touched the page.
      if (navigator.userActivation && !navigator.userActivation.hasBeenActive) return false;
      try {
        return navigator.vibrate(milliseconds);
      } catch (e) {
        return false;
      }
    },

    openInNewTab: function (url) {
      if (!inBrowser) return false;
      var opened = window.open(url, '_blank');
      if (!opened) return false;
      try {
        opened.opener = null;  // the other page gets no handle on this one
      } catch (e) {}
      return true;
    },

    setWakeLock: function (wanted) {
      page.wakeLockWanted = wanted;
      if (wanted) {
        page.requestWakeLock();
      } else if (page.wakeLock) {
        page.wakeLock.release();
        page.wakeLock = null;
      }
    },

    requestWakeLock: function () {
      if (!inBrowser || !navigator.wakeLock || page.wakeLock || document.hidden || !page.wakeLockWanted) return;
      navigator.wakeLock.request('screen').then(function (lock) {
        page.wakeLock = lock;
        lock.addEventListener('release', function () {
          if (page.wakeLock === lock) page.wakeLock = null;
        });
        if (!page.wakeLockWanted) page.setWakeLock(false);
      }).catch(function () {
        // Refused for now (battery saver, or no touch yet): asked again at the next touch or return to view.
      });
    },

    // 0 left, 1 right, 2 top, 3 bottom, in CSS pixels.
    safeAreaInset: function (side) {
      if (!inBrowser || !document.body) return 0;
      if (!page.safeAreaProbe) {
        var probe = document.createElement('div');
        probe.style.cssText = 'position:fixed;left:0;top:0;width:0;height:0;visibility:hidden;pointer-events:none;' +
          'padding:env(safe-area-inset-top) env(safe-area-inset-right) env(safe-area-inset-bottom) ' +
          'env(safe-area-inset-left)';
        document.body.appendChild(probe);
        page.safeAreaProbe = probe;
      }
      var style = getComputedStyle(page.safeAreaProbe);
      var value = [style.paddingLeft, style.paddingRight, style.paddingTop, style.paddingBottom][side];
      return parseFloat(value) || 0;
    },

    isObscured: function () {
      if (!inBrowser) return false;
      return document.hidden || (typeof Module.pageCoversGame === 'function' && Module.pageCoversGame());
    },

    takeHiddenSinceLastCall: function () {
      var was = page.hiddenSinceLastCall;
      page.hiddenSinceLastCall = false;
      return was;
    },

    // One sync at a time: a call while one runs makes one more run after it.
    persistFiles: function () {
      var saves = page.saves;
      if (!saves.mounted) return;
      if (saves.syncing) {
        saves.again = true;
        return;
      }
      saves.syncing = true;
      FS.syncfs(false, function (error) {
        saves.syncing = false;
        if (error) {
          saves.error = String(error);
          err('The saves could not be written to IndexedDB: ' + error);
        } else {
          saves.syncs++;
        }
        if (saves.again) {
          saves.again = false;
          page.persistFiles();
        }
      });
    },

    // Frames the game has run (see BrowserPage.cpp); with Module.postMainLoop and Module.pauseMainLoop a tool
    // can stop at one exactly.
    frameCount: function () {
      return typeof Module._pedalwing_frame_count === 'function' ? Module._pedalwing_frame_count() : 0;
    },

    frameLoopStarted: function () {
      page.running = true;
      if (typeof Module.onGameStarted === 'function') Module.onGameStarted();
    },
  };
  Module.pedalwingPage = page;
  if (!inBrowser) return;

  Module.preRun = [].concat(Module.preRun || []);
  Module.preRun.push(function () {
    if (typeof indexedDB === 'undefined') {
      err('This browser keeps no IndexedDB here: progress lasts only until the page closes');
      return;
    }
    ENV.XDG_DATA_HOME = SAVES_FOLDER;
    FS.mkdir(SAVES_FOLDER);
    FS.mount(IDBFS, {}, SAVES_FOLDER);
    addRunDependency('pedalwing-saves');
    FS.syncfs(true, function (error) {
      if (error) {
        page.saves.error = String(error);
        err('The saves could not be read from IndexedDB (' + error + '): progress lasts only until the page closes');
      } else {
        page.saves.mounted = true;
        page.saves.restored = true;
      }
      removeRunDependency('pedalwing-saves');
    });
  });

  document.addEventListener('visibilitychange', function () {
    if (document.hidden) {
      page.hiddenSinceLastCall = true;
      page.persistFiles();
    } else {
      page.requestWakeLock();
    }
  });
  window.addEventListener('pagehide', function () { page.persistFiles(); });
  window.addEventListener('pointerdown', function () { page.requestWakeLock(); }, true);

  // A page's sound starts muted until the player touches it. emscripten's OpenAL tries once, on the first
  // touchstart, which phone browsers do not count as a touch yet: every gesture that does count tries again
  // until the sound runs.
  function unlockSound() {
    if (typeof AL === 'undefined' || !AL.contexts) return;
    for (var id in AL.contexts) {
      var context = AL.contexts[id];
      if (context && context.audioCtx && context.audioCtx.state === 'suspended') context.audioCtx.resume();
    }
  }
  ['pointerup', 'touchend', 'mousedown', 'keydown'].forEach(function (type) {
    window.addEventListener(type, unlockSound, true);
  });
})();
