// Plays an exported show in headless Chromium and writes what it watched
// through the page's test hooks (window.vormixTest, put there before the
// page loads): result.json (exit status, messages, frame size, timings: from
// the click to the first frame, from it to the end), the
// kept frames as raw RGBA rows bottom-up (frame-N.rgba) and, when asked, the
// soundtrack as the page decodes it (soundtrack.f32, interleaved floats),
// and for each frame shown the show time it was drawn at beside the position
// Web Audio was outputting when the show clock last read the soundtrack, -1
// while no source played and -2 while more than one did (clock.txt).
// With --dev the show plays in dev mode. --keys is played to the show once
// its window is open: a number waits that many ms, "shot" keeps the canvas
// as seen (shot-N.png) and the page's title then, "click:X,Y" clicks and
// "drag:X1,Y1,X2,Y2" drags with the left button at canvas pixels from its
// upper left corner, anything else is a key press.
// Files the page offers for download are saved in OUT, a name offered again
// as "NAME (1).EXT" and on; the paths the page
// asked the server for are in result.json (requests). --no-webgl plays in a
// browser without WebGL. With --textures the
// mipmapped RGBA textures are read back as they are uploaded:
// texels-N-L.rgba, level L of the Nth texture.
// Usage: node play.mjs FOLDER OUT [--frames 0,300] [--fixed] [--soundtrack] [--seconds N]
//                                 [--dev] [--keys "3000 Space shot Escape"] [--textures] [--no-webgl]
//                                 [--viewport 1024x768]
import { chromium } from 'playwright-core';
import { createServer } from 'node:http';
import { readFile, writeFile, mkdir } from 'node:fs/promises';
import { extname, join, normalize } from 'node:path';

const [folder, out, ...rest] = process.argv.slice(2);
const option = (name) => rest.includes(name);
const value = (name) => { const i = rest.indexOf(name); return i >= 0 ? rest[i + 1] : undefined; };

const types = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm',
  '.json': 'application/json', '.ogg': 'audio/ogg', '.flac': 'audio/flac' };

// A static server, as any web host would be.
const requests = [];
const server = createServer(async (request, response) => {
  requests.push(request.url);
  let path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname)).replace(/^(\.\.[/\\])+/, '');
  if (path.endsWith('/')) path += 'index.html';
  try {
    const body = await readFile(join(folder, path));
    response.writeHead(200, { 'Content-Type': types[extname(path)] || 'application/octet-stream' });
    response.end(body);
  } catch {
    response.writeHead(404);
    response.end();
  }
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));

// Without the network flags Chromium's own connections fail on a closed network.
const browser = await chromium.launch({
  executablePath: process.env.VORMIX_CHROMIUM || '/usr/bin/chromium',
  args: ['--no-sandbox', '--disable-gpu', '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--disable-quic', '--no-first-run', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--autoplay-policy=no-user-gesture-required'],
});
let status = 0;
const console = [];
let page;
const downloads = [];
try {
  // The window has the example's mode, so a full-window canvas is seen pixel
  // for pixel, unless --viewport WxH asks for another.
  const [width, height] = (value('--viewport') || '640x480').split('x').map(Number);
  page = await browser.newPage({ viewport: { width, height } });
  page.on('console', (message) => console.push(message.text()));
  // A name offered again is kept beside the first, as a browser keeps it:
  // "script (1).txt".
  const offered = new Map();
  page.on('download', (download) => {
    const name = download.suggestedFilename();
    const times = offered.get(name) || 0;
    offered.set(name, times + 1);
    const dot = name.lastIndexOf('.') > 0 ? name.lastIndexOf('.') : name.length;
    const saved = times === 0 ? name : `${name.slice(0, dot)} (${times})${name.slice(dot)}`;
    downloads.push(download.saveAs(join(out, saved)));
  });
  page.on('pageerror', (error) => console.push('page error: ' + error.stack));
  // Shaders that the GL emulation fails to build are said, with their log.
  await page.addInitScript(() => {
    const proto = WebGLRenderingContext.prototype;
    const link = proto.linkProgram;
    proto.linkProgram = function (program) {
      link.call(this, program);
      if (!this.getProgramParameter(program, this.LINK_STATUS)) {
        console.error('shader link failed: ' + this.getProgramInfoLog(program));
        for (const shader of this.getAttachedShaders(program) || [])
          console.error(this.getShaderInfoLog(shader) + '\n' + this.getShaderSource(shader));
      }
    };
  });
  if (option('--no-webgl')) await page.addInitScript(() => {
    const getContext = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return /webgl/.test(kind) ? null : getContext.call(this, kind, ...rest);
    };
  });
  // The hooks the page calls. The soundtrack's output position is read from
  // Web Audio's sources and output timestamp rather than its clock, which the
  // page keeps time with.
  const kept = (value('--frames') || '').split(',').filter((f) => f !== '').map(Number);
  await page.addInitScript((kept) => {
    const result = { done: false, status: null, frames: {}, width: 0, height: 0, clock: [], drawn: 0 };
    const base64 = (bytes) => {
      let text = '';
      for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
      return btoa(text);
    };
    let soundtrack = null;
    let lastOutput = null;
    // Web Audio's sources as they are started and stopped, whatever the page
    // believes of them: the position heard is read from the one that plays.
    const sources = new Set();
    const source = AudioBufferSourceNode.prototype;
    const startSource = source.start;
    const stopSource = source.stop;
    source.start = function (when = 0, offset = 0, ...rest) {
      const playing = { offset, at: Math.max(when, this.context.currentTime) };
      this.vormixPlaying = playing;
      sources.add(playing);
      this.addEventListener('ended', () => sources.delete(playing));
      return startSource.call(this, when, offset, ...rest);
    };
    source.stop = function (...args) {
      sources.delete(this.vormixPlaying);
      return stopSource.apply(this, args);
    };
    // The visitor's click, for the time from it to the first frame.
    document.addEventListener('click', () => { if (!result.clickedAt) result.clickedAt = performance.now(); }, true);
    // Downloads the page has offered, and shots still being encoded: a shot
    // comes out of toBlob after its frame, on a loaded machine even after
    // the show has ended, and must be waited for.
    result.offered = 0;
    let encoding = 0;
    const toBlob = HTMLCanvasElement.prototype.toBlob;
    HTMLCanvasElement.prototype.toBlob = function (callback, ...rest) {
      encoding += 1;
      return toBlob.call(this, (blob) => {
        try { callback(blob); } finally { encoding -= 1; }
      }, ...rest);
    };
    const click = HTMLAnchorElement.prototype.click;
    HTMLAnchorElement.prototype.click = function () {
      if (this.hasAttribute('download')) result.offered += 1;
      return click.call(this);
    };
    window.vormixTest = {
      result,
      encoding: () => encoding,
      frameDrawn(drawn, gl) {
        result.drawn = drawn + 1;
        if (drawn === 0) result.firstFrameAt = performance.now();
        if (!kept.includes(drawn)) return;
        const width = gl.drawingBufferWidth;
        const height = gl.drawingBufferHeight;
        const pixels = new Uint8Array(width * height * 4);
        gl.readPixels(0, 0, width, height, gl.RGBA, gl.UNSIGNED_BYTE, pixels);
        result.width = width;
        result.height = height;
        result.frames[drawn] = base64(pixels);
      },
      // Where the soundtrack's output is when the show clock reads it, in
      // the one source playing; -1 with none, -2 with more than one.
      soundtrackRead(context) {
        if (sources.size !== 1) {
          lastOutput = sources.size === 0 ? -1 : -2;
          return;
        }
        const [playing] = sources;
        const stamp = context.getOutputTimestamp();
        const now = stamp.contextTime + (performance.now() - stamp.performanceTime) / 1000;
        lastOutput = (playing.offset + now - playing.at) * 1000;
      },
      frameShown(showMs) {
        if (lastOutput !== null) result.clock.push([showMs, lastOutput]);
      },
      windowOpen() { result.windowOpen = true; },
      soundtrackDecoded(buffer) { soundtrack = buffer; },
      finished(status) {
        result.finishedAt = performance.now();
        const messages = document.getElementById('messages');
        result.status = status;
        result.messages = messages.textContent.split('\n').filter((line) => line !== '');
        result.shown = !messages.hidden;
        result.done = true;
      },
      // The soundtrack as decoded, interleaved.
      samples() {
        const samples = new Float32Array(soundtrack.length * soundtrack.numberOfChannels);
        for (let c = 0; c < soundtrack.numberOfChannels; c++) {
          const channel = soundtrack.getChannelData(c);
          for (let i = 0; i < soundtrack.length; i++) samples[i * soundtrack.numberOfChannels + c] = channel[i];
        }
        return base64(new Uint8Array(samples.buffer));
      },
    };
  }, kept);
  // Each RGBA mipmapped texture read back from WebGL, level by level through
  // a framebuffer, once its last level (1x1) is uploaded: WebGL attaches a
  // level past 0 (with OES_fbo_render_mipmap) only of a complete texture.
  if (option('--textures')) await page.addInitScript(() => {
    window.vormixTexels = [];
    const base64 = (bytes) => {
      let text = '';
      for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
      return btoa(text);
    };
    const readBack = (gl, target, level, width, height) => {
      if (level > 0 && !gl.getExtension('OES_fbo_render_mipmap')) return null;
      const previous = gl.getParameter(gl.FRAMEBUFFER_BINDING);
      const framebuffer = gl.createFramebuffer();
      gl.bindFramebuffer(gl.FRAMEBUFFER, framebuffer);
      gl.framebufferTexture2D(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, target, gl.getParameter(gl.TEXTURE_BINDING_2D), level);
      let texels = null;
      if (gl.checkFramebufferStatus(gl.FRAMEBUFFER) === gl.FRAMEBUFFER_COMPLETE) {
        texels = new Uint8Array(width * height * 4);
        gl.readPixels(0, 0, width, height, gl.RGBA, gl.UNSIGNED_BYTE, texels);
      }
      gl.bindFramebuffer(gl.FRAMEBUFFER, previous);
      gl.deleteFramebuffer(framebuffer);
      return texels;
    };
    let levels = [];  // of the texture being uploaded
    const proto = WebGLRenderingContext.prototype;
    const upload = proto.texImage2D;
    proto.texImage2D = function (...args) {
      upload.apply(this, args);
      const [target, level, , width, height, , format, type, pixels] = args;
      if (args.length !== 9 || !pixels || format !== this.RGBA || type !== this.UNSIGNED_BYTE) return;
      if (level === 0) levels = [];
      levels.push({ level, width, height });
      if (width !== 1 || height !== 1) return;
      for (const l of levels) {
        const texels = readBack(this, target, l.level, l.width, l.height);
        if (texels) window.vormixTexels.push({ level: l.level, texels: base64(texels) });
      }
    };
  });
  const params = new URLSearchParams();
  if (option('--fixed')) params.set('clock', 'fixed');
  if (option('--dev')) params.set('dev', '');
  const { port } = server.address();
  await page.goto(`http://127.0.0.1:${port}/?${params}`);
  await page.waitForFunction(() => !document.getElementById('start').disabled || window.vormixTest.result.done);
  const started = Date.now();
  if (!(await page.evaluate(() => window.vormixTest.result.done))) await page.click('#start');
  await mkdir(out, { recursive: true });
  const titles = [];
  if (value('--keys'))
    await page.waitForFunction(() => window.vormixTest.result.windowOpen || window.vormixTest.result.done, null, { timeout: 120000 });
  // A canvas pixel where the page lays it out.
  const atCanvas = async (x, y) => {
    const box = await page.locator('#canvas').boundingBox();
    const [width, height] = await page.evaluate(() => {
      const canvas = document.getElementById('canvas');
      return [canvas.width, canvas.height];
    });
    return [box.x + (x + 0.5) * box.width / width, box.y + (y + 0.5) * box.height / height];
  };
  for (const step of (value('--keys') || '').split(' ').filter((s) => s !== '')) {
    const mouse = /^(click|drag):([0-9,]+)$/.exec(step);
    if (/^[0-9]+$/.test(step)) await page.waitForTimeout(Number(step));
    else if (mouse) {
      const [x1, y1, x2 = x1, y2 = y1] = mouse[2].split(',').map(Number);
      const [fromX, fromY] = await atCanvas(x1, y1);
      const [toX, toY] = await atCanvas(x2, y2);
      await page.mouse.move(fromX, fromY);
      await page.mouse.down();
      if (mouse[1] === 'drag') {
        await page.waitForTimeout(200);
        await page.mouse.move(toX, toY, { steps: 10 });
        await page.waitForTimeout(200);
      }
      await page.mouse.up();
    } else if (step === 'shot') {
      await page.locator('#canvas').screenshot({ path: join(out, `shot-${titles.length}.png`) });
      titles.push(await page.title());
    } else await page.keyboard.press(step);
  }
  const seconds = Number(value('--seconds') || 600);
  await page.waitForFunction(() => window.vormixTest.result.done, null, { timeout: seconds * 1000, polling: 200 });
  const elapsed = (Date.now() - started) / 1000;
  await page.waitForFunction(() => window.vormixTest.encoding() === 0, null, { timeout: 60000, polling: 100 });
  const offers = await page.evaluate(() => window.vormixTest.result.offered);
  for (const deadline = Date.now() + 60000; downloads.length < offers && Date.now() < deadline;)
    await page.waitForTimeout(100);
  const result = await page.evaluate(() => window.vormixTest.result);
  await Promise.all(downloads);
  if (option('--textures')) {
    let texture = -1;
    for (const { level, texels } of await page.evaluate(() => window.vormixTexels)) {
      if (level === 0) texture += 1;
      await writeFile(join(out, `texels-${texture}-${level}.rgba`), Buffer.from(texels, 'base64'));
    }
  }
  for (const [frame, base64] of Object.entries(result.frames))
    await writeFile(join(out, `frame-${frame}.rgba`), Buffer.from(base64, 'base64'));
  await writeFile(join(out, 'clock.txt'), result.clock.map(([clock, position]) => `${clock} ${position}\n`).join(''));
  if (option('--soundtrack')) {
    const samples = await page.evaluate(() => window.vormixTest.samples());
    await writeFile(join(out, 'soundtrack.f32'), Buffer.from(samples, 'base64'));
  }
  await writeFile(join(out, 'result.json'), JSON.stringify({
    status: result.status, messages: result.messages, width: result.width, height: result.height,
    drawn: result.drawn, shown: result.shown, seconds: elapsed,
    firstFrameMs: result.firstFrameAt - result.clickedAt, drawingSeconds: (result.finishedAt - result.firstFrameAt) / 1000, titles, title: await page.title(), console, requests,
  }, null, 1));
} catch (error) {
  const drawn = page ? await page.evaluate(() => window.vormixTest.result.drawn).catch(() => '?') : '?';
  process.stderr.write(`play.mjs: ${error.message} (${drawn} frames drawn)\n${[...new Set(console)].slice(0, 30).join('\n')}\n`);
  status = 1;
} finally {
  await browser.close();
  server.close();
}
process.exit(status);
