// What the browser tests watch inside the page, in every engine alike. PAGE_PROBE runs before the
// page's own scripts (an init script in Chromium, the first script of the served page elsewhere)
// and keeps its record in sessionStorage, so it lasts through reloads of the tab:
//   errors        console errors, uncaught errors and rejections, resources that failed to load
//   persistAsked  calls of navigator.storage.persist()
//   mutedShown    times the muted-sound sign came up, one count for each page loaded
//   saves         one entry per visibilitychange or pagehide: how long the page's own handlers
//                 took (ms) and how many localStorage writes they made
// The handlers are timed between a capturing listener on window, which runs before the page's,
// and one added after the game has started (PROBE_AFTER_START), which runs after them.
export const PAGE_PROBE = `(() => {
  if (window.berrykeepProbe || !/^https?:$/.test(location.protocol)) {
    return;
  }
  const KEY = 'berrykeep.probe';
  const record = JSON.parse(sessionStorage.getItem(KEY) || 'null') ||
    { errors: [], persistAsked: 0, mutedShown: [], saves: [] };
  const page = record.mutedShown.push(0) - 1;
  const keep = () => sessionStorage.setItem(KEY, JSON.stringify(record));
  window.berrykeepProbe = record;
  keep();
  const consoleError = console.error.bind(console);
  console.error = (...args) => {
    record.errors.push('console error: ' + args.join(' '));
    keep();
    consoleError(...args);
  };
  window.addEventListener('error', (event) => {
    const target = event.target;
    const what = target && target !== window && (target.src || target.href);
    record.errors.push(what ? 'could not load ' + what : 'page error: ' + event.message);
    keep();
  }, true);
  window.addEventListener('unhandledrejection', (event) => {
    record.errors.push('unhandled rejection: ' + event.reason);
    keep();
  });
  if (window.StorageManager && StorageManager.prototype.persist) {
    const persist = StorageManager.prototype.persist;
    StorageManager.prototype.persist = function () {
      record.persistAsked += 1;
      keep();
      return persist.call(this);
    };
  }
  let writes = -1;
  for (const name of ['setItem', 'removeItem', 'clear']) {
    const original = Storage.prototype[name];
    Storage.prototype[name] = function (...args) {
      if (writes >= 0 && this === window.localStorage) {
        writes += 1;
      }
      return original.apply(this, args);
    };
  }
  let started = 0;
  const begin = () => {
    writes = 0;
    started = performance.now();
  };
  window.addEventListener('visibilitychange', begin, true);
  window.addEventListener('pagehide', begin, true);
  // No script of the probe's runs in these events any more (a quitting browser cuts them short).
  window.berrykeepProbeStop = () => {
    window.removeEventListener('visibilitychange', begin, true);
    window.removeEventListener('pagehide', begin, true);
    for (const [type, listener] of window.berrykeepProbeListeners || []) {
      window.removeEventListener(type, listener);
    }
  };
  window.berrykeepProbeEnd = (type) => {
    if (writes < 0) {
      return;
    }
    record.saves.push({ type, hidden: document.hidden, ms: performance.now() - started, writes });
    writes = -1;
    keep();
    // The page takes its pagehide listener off while hidden and adds it again once shown, which
    // would put it after this one: this one goes to the back of the line again.
    for (const [name, listener] of window.berrykeepProbeListeners || []) {
      if (name === 'pagehide') {
        window.removeEventListener(name, listener);
        window.addEventListener(name, listener);
      }
    }
  };
  document.addEventListener('DOMContentLoaded', () => {
    const icon = document.getElementById('muted');
    if (!icon) {
      return;
    }
    new MutationObserver(() => {
      if (!icon.hidden) {
        record.mutedShown[page] += 1;
        keep();
      }
    }).observe(icon, { attributes: true, attributeFilter: ['hidden'] });
  });
})();`;

// Run once the game has started, so that these listeners come after the page's own.
export const PROBE_AFTER_START = `
  if (window.berrykeepProbeEnd && !window.berrykeepProbeListeners) {
    window.berrykeepProbeListeners = ['visibilitychange', 'pagehide']
      .map((type) => [type, () => window.berrykeepProbeEnd(type)]);
    for (const [type, listener] of window.berrykeepProbeListeners) {
      window.addEventListener(type, listener);
    }
  }`;

// The record so far, read in the page.
export const PROBE_RECORD = `return JSON.parse(sessionStorage.getItem('berrykeep.probe'));`;
