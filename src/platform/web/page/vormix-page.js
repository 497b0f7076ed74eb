// The page around the web engine: fetches the exported show into the
// engine's file system, starts it on a click (browsers allow sound only
// then), keeps the show clock on the soundtrack that is heard, and shows the
// player's messages. Page parameters: dev (the show in dev mode, with its
// keys); for tests, clock=fixed (frame n at n/60 s, as the capture steps).
// A test driver watches the show through window.vormixTest, which it puts
// there before the page loads (tests/web/play.mjs); a visitor's page has none.
'use strict';

(function () {
  const params = new URLSearchParams(location.search);
  const canvas = document.getElementById('canvas');
  const cover = document.getElementById('cover');
  const startButton = document.getElementById('start');
  const messages = document.getElementById('messages');
  const test = window.vormixTest || null;

  // A finished show leaves the engine through an ExitStatus, which is no error.
  const isExit = (error) => error && error.name === 'ExitStatus';
  window.addEventListener('unhandledrejection', (event) => { if (isExit(event.reason)) event.preventDefault(); });
  window.addEventListener('error', (event) => { if (isExit(event.error)) event.preventDefault(); });

  // The emulation's notes about itself are not the player's messages.
  const emulationNote = /^WARNING: using emscripten GL/;

  // The folder the show is put in, in the engine's file system: named after
  // the show, as dev mode's caption names it. Its path is the page's own
  // business, so the player's lines name what lies in it as the show does.
  let showFolder = '/show';
  let showTitle = document.title;
  const showPaths = (line) => {
    const folder = showFolder.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
    return line.replace(new RegExp('(^|\\s)' + folder + '/', 'g'), '$1');
  };

  function say(line) {
    messages.textContent += (messages.textContent ? '\n' : '') + line;
    messages.hidden = false;
  }

  function nextAnimationFrame() {
    return new Promise((resolve) => requestAnimationFrame(() => resolve()));
  }

  // The soundtrack through Web Audio, at the show's own sample rate so that
  // what is decoded is what was rendered.
  const soundtrack = {
    context: null,
    buffer: null,
    source: null,
    startedAt: 0,  // context time at which offsetMs was heard
    offsetMs: 0,
    playing: false,

    async load(bytes, sampleRate) {
      this.context = new AudioContext({ sampleRate });
      this.buffer = await this.context.decodeAudioData(bytes);
    },
    heardMs() {
      if (!this.buffer || !this.playing) return this.buffer ? this.offsetMs : -1;
      const latency = this.context.outputLatency || 0;
      const since = this.context.currentTime - latency - this.startedAt;
      return Math.floor(this.offsetMs + Math.max(since, 0) * 1000);
    },
    stopSource() {
      if (this.source) {
        this.source.onended = null;
        this.source.stop();
        this.source.disconnect();
        this.source = null;
      }
    },
    startAt(ms) {
      this.stopSource();
      this.offsetMs = ms;
      this.startedAt = this.context.currentTime;
      if (ms / 1000 < this.buffer.duration) {
        this.source = this.context.createBufferSource();
        this.source.buffer = this.buffer;
        this.source.connect(this.context.destination);
        this.source.start(0, ms / 1000);
      }
      this.playing = true;
    },
    play(ms, paused) {
      if (!this.buffer) return;
      this.offsetMs = ms;
      if (!paused) this.startAt(ms);
    },
    pause(paused) {
      if (!this.buffer) return;
      if (paused && this.playing) {
        this.offsetMs = this.heardMs();
        this.stopSource();
        this.playing = false;
      } else if (!paused && !this.playing) {
        this.startAt(this.offsetMs);
      }
    },
    seek(ms) {
      if (!this.buffer) return;
      if (this.playing) this.startAt(ms);
      else this.offsetMs = ms;
    },
    stop() {
      this.stopSource();
      this.playing = false;
    },
  };

  function download(blob, name) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
  }

  const fixedClock = params.get('clock') === 'fixed';
  const devMode = params.has('dev');

  // What the engine's platform calls (src/platform/web).
  const page = {
    fixedClock,
    clockBase: 0,
    drawn: 0,  // frames drawn since the clock started
    frameWaited: true,  // the player's loop waits in nextFrameMs; dev mode's does not

    startClock(showMs) {
      this.clockBase = performance.now() - showMs;
      this.drawn = 0;
    },
    async nextFrameMs() {
      if (test) test.frameDrawn(this.drawn, engine.ctx);
      this.drawn += 1;
      this.frameWaited = true;
      if (fixedClock) {
        await new Promise((resolve) => setTimeout(resolve, 0));
        return 0;
      }
      await nextAnimationFrame();
      const heard = this.heardMs();
      return heard >= 0 ? heard : Math.floor(performance.now() - this.clockBase);
    },
    // After a frame that nothing waited for, the next waits for the page's.
    async showFrame(showMs) {
      if (test) test.frameShown(showMs);
      if (!this.frameWaited) await nextAnimationFrame();
      this.frameWaited = false;
    },
    // Full screen as the script asks: the canvas fills the window, and the
    // browser's full screen is asked for while the click still counts.
    presentMode(fullScreen) {
      if (test) test.windowOpen();  // the engine takes keys from now on
      // The window's caption, which SDL has just made the player's name.
      document.title = showTitle;
      if (!fullScreen) return;
      document.body.classList.add('full');
      const stage = document.getElementById('stage');
      if (stage.requestFullscreen) stage.requestFullscreen().catch(() => {});
    },
    // A dev-mode shot: RGB rows from the bottom up, as the GL reads them.
    savePng(name, width, height, rgb) {
      const shot = document.createElement('canvas');
      shot.width = width;
      shot.height = height;
      const context = shot.getContext('2d');
      if (!context) return false;
      const image = context.createImageData(width, height);
      const rgba = image.data;
      for (let y = 0; y < height; y++)
        for (let x = 0; x < width; x++) {
          const from = ((height - 1 - y) * width + x) * 3;
          const to = (y * width + x) * 4;
          rgba[to] = rgb[from];
          rgba[to + 1] = rgb[from + 1];
          rgba[to + 2] = rgb[from + 2];
          rgba[to + 3] = 255;
        }
      context.putImageData(image, 0, 0);
      shot.toBlob((png) => download(png, name), 'image/png');
      return true;
    },
    // Dev mode's script as edited from the strip: the page's copy, since the
    // exported files themselves cannot change.
    saveFile(name, bytes) {
      download(new Blob([bytes], { type: 'text/plain' }), name);
      return true;
    },
    playSound(ms, paused) { soundtrack.play(ms, paused); },
    pauseSound(paused) { soundtrack.pause(paused); },
    seekSound(ms) { soundtrack.seek(ms); },
    // The soundtrack's position, which the show clock follows.
    heardMs() {
      if (test) test.soundtrackRead(soundtrack.context);
      return soundtrack.heardMs();
    },
    stopSound() { soundtrack.stop(); },
  };

  let engine = null;

  function finish(status) {
    soundtrack.stop();
    document.body.classList.remove('full');
    cover.classList.remove('gone');
    startButton.textContent = status === 0 ? 'Play again' : 'The show cannot play';
    startButton.disabled = status !== 0;
    startButton.onclick = () => location.reload();
    if (test) test.finished(status);
  }

  // A failure of the page's own, as one line naming the file.
  class PageError extends Error {}
  const fail = (file, what) => { throw new PageError(file + ': ' + what); };

  // A name that show.json lists stays inside the show's folder: relative,
  // each part a plain name, so that the page never reads past the folder
  // or its origin (/x, //host/x, ../x, data/../../x).
  function checkedName(name) {
    const parts = typeof name === 'string' ? name.split('/') : [];
    const plain = parts.length > 0 && parts.every((part) => part !== '' && part !== '.' && part !== '..');
    if (!plain) fail('show.json', JSON.stringify(name) + ' is not a file in the show\'s folder');
    return name;
  }

  // Each part encoded, so that a name holding '#', '?' or '%' is fetched as named.
  async function fetchBytes(path) {
    let response;
    try {
      response = await fetch(path.split('/').map(encodeURIComponent).join('/'));
    } catch (error) {
      fail(path, 'cannot be fetched (' + error.message + ')');
    }
    if (!response.ok) fail(path, 'cannot be fetched (HTTP ' + response.status + ')');
    return response.arrayBuffer();
  }

  async function readShow() {
    let show;
    try {
      show = JSON.parse(new TextDecoder().decode(await fetchBytes('show.json')));
    } catch (error) {
      if (error instanceof PageError) throw error;
      fail('show.json', 'is not a show list (' + error.message + ')');
    }
    if (!show || !Array.isArray(show.files)) fail('show.json', 'lists no "files"');
    show.files.forEach(checkedName);
    if (show.soundtrack !== null && show.soundtrack !== undefined) checkedName(show.soundtrack);
    return show;
  }

  // The engine, compiled before the show may start, so that a page that
  // cannot run it says so in place of the start button.
  async function loadEngine() {
    if (typeof createVormix !== 'function') fail('vormix.js', 'cannot be loaded');
    const wasm = await fetchBytes('vormix.wasm');
    try {
      await WebAssembly.compile(wasm);
    } catch (error) {
      fail('vormix.wasm', 'cannot be compiled (' + error.message + ')');
    }
    return wasm;
  }

  async function prepare() {
    if (!document.createElement('canvas').getContext('webgl')) fail('the browser', 'has no WebGL to draw the show with');
    const wasm = await loadEngine();
    const show = await readShow();
    const files = await Promise.all(show.files.map(async (path) => [path, new Uint8Array(await fetchBytes(path))]));
    if (show.soundtrack) {
      const bytes = await fetchBytes(show.soundtrack);
      try {
        await soundtrack.load(bytes, show.sampleRate);
      } catch (error) {
        fail(show.soundtrack, 'cannot be decoded (' + (error.message || error) + ')');
      }
    }
    if (test && soundtrack.buffer) test.soundtrackDecoded(soundtrack.buffer);
    if (typeof show.name === 'string' && show.name !== '') showTitle = show.name;
    document.title = showTitle;
    // A name the file system takes as one folder.
    if (typeof show.name === 'string' && /^[^/]+$/.test(show.name) && show.name !== '.' && show.name !== '..')
      showFolder = '/' + show.name;
    return { files, wasm };
  }

  async function start({ files, wasm }) {
    cover.classList.add('gone');
    if (soundtrack.context) await soundtrack.context.resume();
    // Dev mode's shots read the frame on screen after the browser has
    // shown it, so the canvas keeps its frame until the next one.
    if (devMode) {
      const getContext = canvas.getContext.bind(canvas);
      canvas.getContext = (kind, attributes) => getContext(kind, { ...attributes, preserveDrawingBuffer: true });
    }
    try {
      engine = await createVormix({
        canvas,
        wasmBinary: wasm,
        vormixPage: page,
        print: (line) => console.log(showPaths(line)),
        printErr: (line) => { console.error(showPaths(line)); if (!emulationNote.test(line)) say(showPaths(line)); },
        onExit: finish,
      });
    } catch (error) {
      say('vormix: vormix.wasm: cannot be started (' + (error.message || error) + ')');
      finish(1);
      return;
    }
    engine.FS.mkdirTree(showFolder + '/data');
    for (const [path, data] of files) engine.FS.writeFile(showFolder + '/' + path, data);
    engine.FS.chdir(showFolder);
    canvas.focus();
    try {
      engine.callMain(devMode ? ['--dev'] : []);
    } catch (error) {
      if (!isExit(error)) {
        say('vormix: ' + error);
        finish(1);
      }
    }
  }

  prepare().then((loaded) => {
    startButton.textContent = 'Start the show';
    startButton.disabled = false;
    startButton.onclick = () => start(loaded);
  }, (error) => {
    say('vormix: ' + (error instanceof PageError ? error.message : String(error)));
    finish(1);
  });
})();
