// The browser's side of platform::decodeImageBeside (engine/platform/platform_web.cpp): an
// image file is decoded by the browser on workers of its own, so that a large picture costs
// the page's one thread only the copy of its pixels. Where a browser lacks what the worker
// needs, or a file fails there, the game decodes the file itself as before.
var LibrarySkyrunImages = {
  $skyrunImages: {
    worker: null,
    usable: true,
    next: 1,
    tickets: {},  // ticket -> { width, height, pixels, error }
    decoded: 0,   // by the browser, for the tests

    start: function () {
      Module.skyrunImages = skyrunImages;
      if (skyrunImages.workers || !skyrunImages.usable) return skyrunImages.workers;
      if (typeof Worker === 'undefined' || typeof Blob === 'undefined' || typeof URL === 'undefined') {
        skyrunImages.usable = false;
        return null;
      }
      // The pixels unpremultiplied and as the file has them, no colour profile applied: what
      // the game's own decoder gives (a 2D canvas keeps them premultiplied, so a texel of
      // small alpha may differ by a little in its colour).
      var source =
        'onmessage = function (e) {\n' +
        '  var m = e.data;\n' +
        '  if (typeof OffscreenCanvas === "undefined" || typeof createImageBitmap === "undefined") {\n' +
        '    postMessage({ ticket: m.ticket, error: "unsupported" });\n' +
        '    return;\n' +
        '  }\n' +
        '  createImageBitmap(new Blob([m.bytes]), { premultiplyAlpha: "none", colorSpaceConversion: "none" })\n' +
        '    .then(function (bitmap) {\n' +
        '      var w = bitmap.width, h = bitmap.height;\n' +
        '      var ctx = new OffscreenCanvas(w, h).getContext("2d", { willReadFrequently: true });\n' +
        '      ctx.drawImage(bitmap, 0, 0);\n' +
        '      bitmap.close();\n' +
        '      var data = ctx.getImageData(0, 0, w, h).data;\n' +
        '      postMessage({ ticket: m.ticket, width: w, height: h, pixels: data.buffer }, [data.buffer]);\n' +
        '    })\n' +
        '    .catch(function (err) { postMessage({ ticket: m.ticket, error: String(err) }); });\n' +
        '};\n';
      var onmessage = function (e) {
        var m = e.data, t = skyrunImages.tickets[m.ticket];
        this.pending--;
        if (m.error === 'unsupported') skyrunImages.usable = false;
        if (!t) return;  // forgotten while it decoded
        if (m.error) {
          t.error = m.error;
          return;
        }
        t.width = m.width;
        t.height = m.height;
        t.pixels = new Uint8Array(m.pixels);
        skyrunImages.decoded++;
      };
      // A worker that cannot start (a page's policy, say) decodes nothing: each ticket fails.
      var onerror = function () {
        skyrunImages.usable = false;
        for (var k in skyrunImages.tickets) if (!skyrunImages.tickets[k].pixels) skyrunImages.tickets[k].error = 'no worker';
      };
      // A scene's pictures come by the dozen: one decoder a core, but for the page's own and
      // one more, and at most three.
      var cores = (typeof navigator !== 'undefined' && navigator.hardwareConcurrency) || 2;
      var count = Math.max(1, Math.min(3, cores - 2));
      try {
        var url = URL.createObjectURL(new Blob([source], { type: 'text/javascript' }));
        skyrunImages.workers = [];
        for (var i = 0; i < count; ++i) {
          var worker = new Worker(url);
          worker.pending = 0;
          worker.onmessage = onmessage;
          worker.onerror = onerror;
          skyrunImages.workers.push(worker);
        }
      } catch (e) {
        skyrunImages.workers = null;
        skyrunImages.usable = false;
        return null;
      }
      return skyrunImages.workers;
    },

    // The decoder with the fewest files in hand.
    idlest: function () {
      var w = skyrunImages.workers;
      var best = w[0];
      for (var i = 1; i < w.length; ++i) if (w[i].pending < best.pending) best = w[i];
      return best;
    },
  },

  // A ticket, or 0 where the browser will not decode it (the game decodes it itself).
  skyrun_image_decode__deps: ['$skyrunImages', '$FS'],
  skyrun_image_decode: function (pathPtr) {
    if (!skyrunImages.start()) return 0;
    var bytes;
    try {
      bytes = FS.readFile(UTF8ToString(pathPtr));
    } catch (e) {
      return 0;
    }
    var ticket = skyrunImages.next++;
    skyrunImages.tickets[ticket] = { width: 0, height: 0, pixels: null, error: null };
    var worker = skyrunImages.idlest();
    worker.pending++;
    // Copied, not transferred: on a throttled CPU Chromium's transfer of even a small file's
    // buffer now and then held the page's thread for 10 to 45 ms, where the copy of a file
    // costs a fraction of a millisecond.
    worker.postMessage({ ticket: ticket, bytes: bytes });
    return ticket;
  },

  // 1 decoded (its size written), 0 under way, -1 failed or unknown.
  skyrun_image_state__deps: ['$skyrunImages'],
  skyrun_image_state: function (ticket, widthPtr, heightPtr) {
    var t = skyrunImages.tickets[ticket];
    if (!t || t.error) return -1;
    if (!t.pixels) return 0;
    HEAP32[widthPtr >> 2] = t.width;
    HEAP32[heightPtr >> 2] = t.height;
    return 1;
  },

  // Rows of its RGBA pixels to their place in `into` (width * height * 4 bytes), so that a
  // large picture's copy is spread over pieces; the ticket stays until forgotten.
  skyrun_image_take__deps: ['$skyrunImages'],
  skyrun_image_take: function (ticket, into, firstRow, rows) {
    var t = skyrunImages.tickets[ticket];
    if (!t || !t.pixels || firstRow < 0 || rows < 0 || firstRow + rows > t.height) return 0;
    var from = firstRow * t.width * 4, to = (firstRow + rows) * t.width * 4;
    HEAPU8.set(t.pixels.subarray(from, to), into + from);
    return 1;
  },

  skyrun_image_forget__deps: ['$skyrunImages'],
  skyrun_image_forget: function (ticket) { delete skyrunImages.tickets[ticket]; },
};

mergeInto(LibraryManager.library, LibrarySkyrunImages);
