// The page around the web engine: fetches the exported show into the
// engine's file system, starts it on a click (browsers allow sound only
// then), keeps the show clock on the soundtrack that is heard, and shows the
// player's messages. Page parameters: dev (the show in dev mode, with its
// keys); for tests, clock=fixed (frame n at n/60 s, as the capture steps)
// and frames=0,300,... (frames kept for reading back, with the fixed clock).
'use strict';

(function () {
  const params = new URLSearchParams(location.search);
  const canvas = document.getElementById('canvas');
  const cover = document.getElementById('cover');
  const startButton = document.getElementById('start');
  const messages = document.getElementById('messages');

  // What a test reads back once the show is over. clock holds, for each frame
  // while the soundtrack plays, the show clock and the playback position.
  const result = { done: false, status: null, messages: [], frames: {}, width: 0, height: 0, clock: [] };
  window.vormixResult = result;
  // The soundtrack as decoded, interleaved, for a test to read back.
  window.vormixSoundtrackSamples = () => {
    const buffer = soundtrack.buffer;
    const samples = new Float32Array(buffer.length * buffer.numberOfChannels);
    for (let c = 0; c < buffer.numberOfChannels; c++) {
      const channel = buffer.getChannelData(c);
      for (let i = 0; i < buffer.length; i++) samples[i * buffer.numberOfChannels + c] = channel[i];
    }
    const bytes = new Uint8Array(samples.buffer);
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(text);
  };

  // The emulation's notes about itself are not the player's messages.
  const emulationNote = /^WARNING: using emscripten GL/;

  function say(line) {
    result.messages.push(line);
    messages.textContent = result.messages.join('\n');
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

    async load(url, sampleRate) {
      this.context = new AudioContext({ sampleRate });
      const response = await fetch(url);
      if (!response.ok) throw new Error(url + ': cannot be fetched (HTTP ' + response.status + ')');
      this.buffer = await this.context.decodeAudioData(await response.arrayBuffer());
    },
    heardMs() {
      if (!this.buffer || !this.playing) return this.buffer ? this.offsetMs : -1;
      const latency = this.context.outputLatency || 0;
      const since = this.context.currentTime - latency - this.startedAt;
      return Math.floor(this.offsetMs + Math.max(since, 0) * 1000);
    },
    // The position being output now, read from Web Audio's output timestamp
    // rather than its clock: a second reading to hold the show clock against.
    outputMs() {
      const stamp = this.context.getOutputTimestamp();
      const now = stamp.contextTime + (performance.now() - stamp.performanceTime) / 1000;
      return this.offsetMs + (now - this.startedAt) * 1000;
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

  const fixedClock = params.get('clock') === 'fixed';
  const devMode = params.has('dev');
  const keptFrames = new Set((params.get('frames') || '').split(',').filter((f) => f !== '').map(Number));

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
    keepFrame(gl) {
      const width = gl.drawingBufferWidth;
      const height = gl.drawingBufferHeight;
      const pixels = new Uint8Array(width * height * 4);
      gl.readPixels(0, 0, width, height, gl.RGBA, gl.UNSIGNED_BYTE, pixels);
      result.width = width;
      result.height = height;
      let text = '';
      for (let i = 0; i < pixels.length; i += 0x8000) text += String.fromCharCode.apply(null, pixels.subarray(i, i + 0x8000));
      result.frames[this.drawn] = btoa(text);
    },
    async nextFrameMs() {
      if (keptFrames.has(this.drawn)) this.keepFrame(engine.ctx);
      this.drawn += 1;
      result.drawn = this.drawn;
      this.frameWaited = true;
      if (fixedClock) {
        await new Promise((resolve) => setTimeout(resolve, 0));
        return 0;
      }
      await nextAnimationFrame();
      const heard = soundtrack.heardMs();
      if (soundtrack.playing) result.clock.push([heard, soundtrack.outputMs()]);
      return heard >= 0 ? heard : Math.floor(performance.now() - this.clockBase);
    },
    // After a frame that nothing waited for, the next waits for the page's.
    async showFrame() {
      if (!this.frameWaited) await nextAnimationFrame();
      this.frameWaited = false;
    },
    // Full screen as the script asks: the canvas fills the window, and the
    // browser's full screen is asked for while the click still counts.
    presentMode(fullScreen) {
      result.windowOpen = true;  // the engine takes keys from now on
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
      shot.toBlob((png) => {
        const link = document.createElement('a');
        link.href = URL.createObjectURL(png);
        link.download = name;
        link.click();
        setTimeout(() => URL.revokeObjectURL(link.href), 60000);
      }, 'image/png');
      return true;
    },
    playSound(ms, paused) { soundtrack.play(ms, paused); },
    pauseSound(paused) { soundtrack.pause(paused); },
    seekSound(ms) { soundtrack.seek(ms); },
    heardMs() { return soundtrack.heardMs(); },
    stopSound() { soundtrack.stop(); },
  };

  let engine = null;

  function finish(status) {
    soundtrack.stop();
    result.status = status;
    result.shown = !messages.hidden;
    result.done = true;
    document.body.classList.remove('full');
    cover.classList.remove('gone');
    startButton.textContent = status === 0 ? 'Play again' : 'The show cannot play';
    startButton.disabled = status !== 0;
    startButton.onclick = () => location.reload();
  }

  async function fetchFile(path) {
    const response = await fetch(path.split('/').map(encodeURIComponent).join('/'));
    if (!response.ok) throw new Error(path + ': cannot be fetched (HTTP ' + response.status + ')');
    return new Uint8Array(await response.arrayBuffer());
  }

  async function prepare() {
    const show = await (await fetch('show.json')).json();
    const files = await Promise.all(show.files.map(async (path) => [path, await fetchFile(path)]));
    if (show.soundtrack) await soundtrack.load(show.soundtrack, show.sampleRate);
    result.show = show;
    return files;
  }

  async function start(files) {
    cover.classList.add('gone');
    if (soundtrack.context) await soundtrack.context.resume();
    // Dev mode's shots read the frame on screen after the browser has
    // shown it, so the canvas keeps its frame until the next one.
    if (devMode) {
      const getContext = canvas.getContext.bind(canvas);
      canvas.getContext = (kind, attributes) => getContext(kind, { ...attributes, preserveDrawingBuffer: true });
    }
    engine = await createVormix({
      canvas,
      vormixPage: page,
      print: (line) => console.log(line),
      printErr: (line) => { console.error(line); if (!emulationNote.test(line)) say(line); },
      onExit: finish,
    });
    engine.FS.mkdirTree('/show/data');
    for (const [path, data] of files) engine.FS.writeFile('/show/' + path, data);
    engine.FS.chdir('/show');
    canvas.focus();
    try {
      engine.callMain(devMode ? ['--dev'] : []);
    } catch (error) {
      if (!(error && error.name === 'ExitStatus')) {
        say('vormix: ' + error);
        finish(1);
      }
    }
  }

  prepare().then((files) => {
    startButton.textContent = 'Start the show';
    startButton.disabled = false;
    startButton.onclick = () => start(files);
  }, (error) => {
    say('vormix: ' + error.message);
    finish(1);
  });
})();
