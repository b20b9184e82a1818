// Game records on the page: the record of the game saved as a file. The
// record's text itself is the game's (drovak --record's format), read and
// written by its C++ code; here it is only bytes to carry.
'use strict';

window.DrovakRecords = (function () {
  // The file "Save game" downloads: drovak-YYYY-MM-DD-HHMM.rec, the time the game was saved.
  function fileName(date) {
    const two = (n) => String(n).padStart(2, '0');
    return `drovak-${date.getFullYear()}-${two(date.getMonth() + 1)}-${two(date.getDate())}-` +
           `${two(date.getHours())}${two(date.getMinutes())}.rec`;
  }

  function download(text, name) {
    const url = URL.createObjectURL(new Blob([text], { type: 'text/plain;charset=utf-8' }));
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 1000);
  }

  return Object.freeze({ fileName, download });
})();
