// The game's side of the page, as functions the C++ calls (declared in hosts/web/PageCalls.h).
// Kept here rather than inline in C++: the state lives on this side, where IDBFS's callbacks arrive.
mergeInto(LibraryManager.library, {
  // emscripten's SDL2 port would pull in what SDL2's browser audio calls; ours is built from
  // Debian's source, so the game asks for it here (it calls this once).
  dash_page_link_sdl_audio__deps: ['$autoResumeAudioContext', '$dynCall'],
  dash_page_link_sdl_audio: function() {},

  dash_page_ready: function() {
    if (Module.dashReady) Module.dashReady();
  },
  dash_page_failed: function(why) {
    if (Module.dashFailed) Module.dashFailed(UTF8ToString(why));
  },
  dash_page_first_frame: function(at) {
    Module.dashFirstFrame = at;
  },

  // The saved game's folder, mounted on IndexedDB and read back once.
  dash_storage_open__deps: ['$FS', '$IDBFS'],
  dash_storage_open: function(folderName) {
    var folder = UTF8ToString(folderName);
    var state = Module.dashStorage = {ready: false, busy: false, again: false, failure: '', saves: 0};
    function said(error) {
      if (!error) return;
      // A private window or a full quota: the game goes on, and says on screen that it is not saved.
      state.failure = String(error && error.message ? error.message : error);
      console.warn("dashfield: the browser's storage refused the saved game: " + state.failure);
    }
    state.save = function() {
      if (!state.ready) return;
      if (state.busy) {
        state.again = true;
        return;
      }
      state.busy = true;
      FS.syncfs(false, function(error) {
        state.busy = false;
        said(error);
        if (!error) {
          state.failure = '';
          state.saves += 1;
        }
        if (state.again) {
          state.again = false;
          state.save();
        }
      });
    };
    try {
      FS.mkdir(folder);
      FS.mount(IDBFS, {}, folder);
      FS.syncfs(true, function(error) {
        said(error);
        state.ready = true;
      });
    } catch (error) {
      said(error);
      state.ready = true;
    }
    // Whatever the last frames wrote reaches IndexedDB before the page goes away.
    window.addEventListener('pagehide', function() { state.save(); });
  },
  dash_storage_ready: function() {
    return Module.dashStorage && Module.dashStorage.ready ? 1 : 0;
  },
  dash_storage_save: function() {
    if (Module.dashStorage) Module.dashStorage.save();
  },
  dash_storage_failed: function() {
    return Module.dashStorage && Module.dashStorage.failure ? 1 : 0;
  },
});
