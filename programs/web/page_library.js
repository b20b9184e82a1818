// The functions of platform/web/page.h: the C++ back ends' calls into the
// page, handed to the page's own script (DrovakPage, programs/web/page.js).
mergeInto(LibraryManager.library, {
  drovak_page_now: function () {
    return performance.now();
  },
  drovak_page_sleep: function (milliseconds) {
    return Asyncify.handleSleep(function (wakeUp) {
      DrovakPage.sleep(milliseconds, wakeUp);
    });
  },
  drovak_page_virtual_time: function () {
    return DrovakPage.virtualTime ? 1 : 0;
  },
  drovak_page_local_time: function (fields) {
    var now = new Date();
    HEAP32[fields >> 2] = now.getHours();
    HEAP32[(fields >> 2) + 1] = now.getMinutes();
    HEAP32[(fields >> 2) + 2] = now.getSeconds();
    HEAP32[(fields >> 2) + 3] = now.getMilliseconds();
  },
  drovak_page_show: function (rgba, x, y, width, height) {
    DrovakPage.show(HEAPU8, rgba, x, y, width, height);
  },
  drovak_page_blinking: function (charactersBlink, cursorShown) {
    DrovakPage.blinking(charactersBlink !== 0, cursorShown !== 0);
  },
  drovak_page_spoken: function (kind, text) {
    DrovakPage.spoken(kind, UTF8ToString(text));
  },
  drovak_page_audio_now: function () {
    return DrovakPage.audioNow();
  },
  drovak_page_audio_rate: function () {
    return DrovakPage.audioRate();
  },
  drovak_page_audio_play: function (samples, frames, at) {
    DrovakPage.audioPlay(HEAPF32.subarray(samples >> 2, (samples >> 2) + frames), at);
  },
  drovak_page_input_started: function (seq) {
    DrovakPage.inputStarted(seq);
  },
  drovak_page_program_ended: function (status) {
    DrovakPage.programEnded(status);
  },
  drovak_page_watch_diverged: function (utf8) {
    DrovakPage.watchDiverged(UTF8ToString(utf8));
  },
});
