// Plays the browser build in a real browser: Debian's chromium, headless, WebGL2 through
// SwiftShader, driven by puppeteer-core (which uses that binary and downloads nothing).
//   node browser-test.mjs SITE_DIR NATIVE_GAME   (the native build draws the reference screenshot)
// Exits non-zero on the first failed check; prints page-weight and frame-time figures.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { execFileSync } from 'node:child_process';
import puppeteer from 'puppeteer-core';

const site = path.resolve(process.argv[2] || '../../build-web/site');
// The native build draws the same scene for the screenshot comparison.
const nativeGame = process.argv[3] ? path.resolve(process.argv[3]) : null;
const contentDir = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../../content');
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream' };

function fail(message) {
  console.error(`browser test: FAILED: ${message}`);
  process.exit(1);
}
function check(condition, message) {
  if (!condition) fail(message);
  console.log(`browser test: ok: ${message}`);
}

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try { return execFileSync('which', [name]).toString().trim(); } catch { /* next */ }
  }
  fail('no chromium on PATH (set CHROMIUM to its path)');
}

function serve() {
  const server = http.createServer((req, res) => {
    const file = path.join(site, decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/$/, '/index.html'));
    if (!file.startsWith(site) || !fs.existsSync(file)) { res.writeHead(404); res.end(); return; }
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise(resolve => server.listen(0, '127.0.0.1', () => resolve(server)));
}

function pageWeight() {
  let total = 0;
  for (const f of ['cartbrawl.js', 'cartbrawl.wasm', 'cartbrawl.data'])
    total += zlib.gzipSync(fs.readFileSync(path.join(site, f)), { level: 9 }).length;
  return total;
}

const server = await serve();
const base = `http://127.0.0.1:${server.address().port}/`;
const args = ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-gpu-sandbox',
  '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-quic',
  '--window-size=540,960'];
// Chromium refuses to start as root without this; a normal user keeps its sandbox.
if (process.getuid?.() === 0) args.push('--no-sandbox');
const userDataDir = fs.mkdtempSync('/tmp/cartbrawl-chromium-');
const browser = await puppeteer.launch({ executablePath: findChromium(), args, userDataDir, headless: true });
const timeout = setTimeout(() => fail('the browser test took over 10 minutes'), 600000);
const pageErrors = [];
const frameFigures = path.join(site, '..', 'browser-frames.json');

function driverOf(page) {
  return async command => {
    const reply = JSON.parse(await page.evaluate(line => window.cartbrawl.driver(line), JSON.stringify(command)));
    if (!reply.ok) fail(`driver ${JSON.stringify(command)} -> ${reply.error}`);
    return reply;
  };
}
// A page of its own storage (a fresh player), apart from the one whose progress was kept.
async function openPage(viewport, query) {
  const page = await (await browser.createBrowserContext()).newPage();
  await page.setViewport(viewport);
  page.on('pageerror', e => pageErrors.push(e.message));
  await page.goto(`${base}${query}`);
  await page.waitForFunction(() => window.Module && Module.calledRun, { timeout: 60000 });
  return page;
}
// The canvas as laid out (CSS pixels) and its drawing buffer (device pixels).
const canvasOf = page => page.evaluate(() => {
  const c = document.getElementById('canvas'), r = c.getBoundingClientRect();
  const gl = GL.currentContext.GLctx;
  return { left: r.left, top: r.top, width: r.width, height: r.height, bufferWidth: c.width, bufferHeight: c.height,
           drawingWidth: gl.drawingBufferWidth, drawingHeight: gl.drawingBufferHeight };
});
// Game pixels have their origin bottom-left and count drawing-buffer pixels; the page's
// are CSS pixels from the top-left.
const pageMapping = canvas => {
  const scale = canvas.bufferWidth / canvas.width;
  return {
    scale,
    toPage: ([x, y]) => ({ x: canvas.left + x / scale, y: canvas.top + canvas.height - y / scale }),
    toGame: ({ x, y }) => [(x - canvas.left) * scale, (canvas.top + canvas.height - y) * scale],
  };
};
async function tapStart(page, drive, toPage) {
  const start = (await drive({ cmd: 'find', name: 'Tap To Start' })).objects.find(o => o.active_in_hierarchy);
  if (!start) fail('the start control is not on screen');
  const rect = (await drive({ cmd: 'get', object: start.id, field: 'screen_rect' })).value;
  const centre = toPage([rect.x + rect.width / 2, rect.y + rect.height / 2]);
  await page.touchscreen.tap(centre.x, centre.y);
  return { rect, started: (await drive({ cmd: 'step', until: { log: 'GameStart' }, max_seconds: 20 })).reached };
}
// Drags a finger from the player's character past products until one is on its back.
async function dragIntoProduct(page, drive, toPage) {
  const grabber = (await drive({ cmd: 'find', component: 'ProductGrabber' })).objects.find(o => o.path.includes('Player'));
  if (!grabber) fail('the player\'s grabber is not found');
  const carrying = async () => (await drive({ cmd: 'get', object: grabber.id, component: 'ProductGrabber', field: 'ProductsCarryingCount' })).value;
  const countBefore = await carrying();
  const player = (await drive({ cmd: 'find', tag: 'Player' })).objects[0];
  const products = (await drive({ cmd: 'find', component: 'GrabbableProduct' })).objects.filter(o => o.active_in_hierarchy);
  for (const product of products.slice(0, 6)) {
    const from = toPage((await drive({ cmd: 'get', object: player.id, field: 'screen_point' })).value);
    const to = toPage((await drive({ cmd: 'get', object: product.id, field: 'screen_point' })).value);
    await page.touchscreen.touchStart(from.x, from.y);
    for (let i = 1; i <= 30; ++i) {
      await page.touchscreen.touchMove(from.x + (to.x - from.x) * i / 30 * 1.3, from.y + (to.y - from.y) * i / 30 * 1.3);
      await drive({ cmd: 'step', frames: 3 });
    }
    await page.touchscreen.touchEnd();
    await drive({ cmd: 'step', seconds: 0.5 });
    if (await carrying() > countBefore) return true;
  }
  return false;
}
// Where the game saw the last press of the player's finger (or mouse), in game pixels.
async function pressedAt(page, drive, press, release) {
  const input = (await drive({ cmd: 'find', component: 'CharacterIOInput' })).objects.find(o => o.path.includes('Player'));
  if (!input) fail('the player\'s input is not found');
  const pressedTime = async () => (await drive({ cmd: 'get', object: input.id, component: 'CharacterIOInput', field: 'TimeTapDown' })).value;
  const before = await pressedTime();
  await press();
  await drive({ cmd: 'step', frames: 2 });
  if (await pressedTime() === before) fail('the game did not see the press');
  const at = (await drive({ cmd: 'get', object: input.id, component: 'CharacterIOInput', field: 'LastTouchPosition' })).value;
  await release();
  await drive({ cmd: 'step', frames: 2 });
  return at;
}
// The module's event layer takes pointer positions in whole CSS pixels from the canvas's
// corner, itself on a fractional place when letter-boxed: a finger or the mouse lands within
// a CSS pixel and a half (`ratio` game pixels each) of its spot.
const withinCssPixel = (a, b, ratio) => near(a, b, 1.5 * ratio);
// A landscape screen letter-boxes the portrait canvas, and the pointer follows it.
async function checkLetterBox(dense, drive) {
  await dense.setViewport({ width: 960, height: 540, isMobile: true, hasTouch: true, deviceScaleFactor: 2 });
  await drive({ cmd: 'step', frames: 3 });
  const canvas = await canvasOf(dense);
  check(Math.abs(canvas.height - 540) < 0.5 && Math.abs(canvas.width - 540 * 9 / 16) < 0.5 &&
        Math.abs(canvas.left - (960 - canvas.width) / 2) < 0.5 && canvas.top === 0 &&
        canvas.drawingWidth === Math.floor(canvas.width * 2) && canvas.drawingHeight === 1080,
        `on a 960 x 540 landscape screen at scale 2 the canvas is ${canvas.width.toFixed(1)} x ${canvas.height} CSS pixels, ` +
        `centred, drawing ${canvas.drawingWidth} x ${canvas.drawingHeight}`);
  const centre = { x: canvas.left + canvas.width / 2, y: canvas.top + canvas.height / 2 };
  const at = await pressedAt(dense, drive, () => dense.touchscreen.touchStart(centre.x, centre.y), () => dense.touchscreen.touchEnd());
  check(withinCssPixel(at, [canvas.drawingWidth / 2, canvas.drawingHeight / 2], canvas.drawingWidth / canvas.width),
        `a finger at the letter-boxed canvas's centre presses the game's centre ${fmtPoint(at)}`);
}
// Colours of a screenshot, decoded by the page itself (no image library needed): `at(x, y)`
// is one pixel's [r, g, b], `mean(point)` the mean of a small square around a point.
async function pixelsOf(page, png) {
  const handle = await page.evaluateHandle(async data => {
    const image = new Image();
    image.src = `data:image/png;base64,${data}`;
    await image.decode();
    const c = document.createElement('canvas');
    c.width = image.width; c.height = image.height;
    const g = c.getContext('2d', { willReadFrequently: true });
    g.drawImage(image, 0, 0);
    return { width: c.width, height: c.height, data: Array.from(g.getImageData(0, 0, c.width, c.height).data) };
  }, Buffer.from(png).toString('base64'));
  const { width, height, data } = await handle.jsonValue();
  await handle.dispose();
  const at = (x, y) => { const i = (y * width + x) * 4; return [data[i], data[i + 1], data[i + 2]]; };
  return {
    width, height, at,
    mean: ({ x, y }, half = 2) => {
      const sum = [0, 0, 0]; let n = 0;
      for (let dy = -half; dy <= half; ++dy) for (let dx = -half; dx <= half; ++dx) {
        const c = at(Math.round(x) + dx, Math.round(y) + dy); for (let k = 0; k < 3; ++k) sum[k] += c[k]; ++n;
      }
      return sum.map(v => v / n);
    },
  };
}
const hexColour = hex => [1, 3, 5].map(i => parseInt(hex.slice(i, i + 2), 16));
const colourDistance = (a, b) => Math.max(...a.map((v, k) => Math.abs(v - b[k])));
const fmtColour = c => `(${c.map(v => Math.round(v)).join(', ')})`;
// The first frames of a level's menu, before anything moves: the browser's screenshot against
// the native build's of the same scene, frame and size, and the HUD against its own colours.
// The page's loop also runs between driver commands, so its frame is only about the native
// one; the menu's camera, HUD and arena hold still by then (the idle character is not probed).
async function checkScreenshot() {
  if (!nativeGame) fail('no native build given for the screenshot comparison');
  const scene = 'Level 1', frame = 20;
  const page = await openPage({ width: 540, height: 960, isMobile: true, hasTouch: true, deviceScaleFactor: 1 },
    `?seed=7&scene=${encodeURIComponent(scene)}`);
  const drive = driverOf(page);
  await drive({ cmd: 'step', until: { scene }, max_seconds: 10 });
  await drive({ cmd: 'step', frames: frame });
  const shot = await page.screenshot({ encoding: 'binary', path: path.join(site, '..', 'browser-test.png') });
  const canvas = await canvasOf(page);
  const { toPage } = pageMapping(canvas);
  const rectOf = async (name, inside) => {
    const object = (await drive({ cmd: 'find', name })).objects.find(o => o.active_in_hierarchy && o.path.includes(inside));
    if (!object) fail(`no "${name}" under "${inside}" on screen`);
    const r = (await drive({ cmd: 'get', object: object.id, field: 'screen_rect' })).value;
    const [a, b] = [toPage([r.x, r.y]), toPage([r.x + r.width, r.y + r.height])];
    return { left: Math.min(a.x, b.x), top: Math.min(a.y, b.y), right: Math.max(a.x, b.x), bottom: Math.max(a.y, b.y) };
  };
  const row = await rectOf('TeamScoreItem1', 'TeamScoreItem1');
  const score = await rectOf('Score', 'TeamScoreItem1');
  const wallet = await rectOf('Wallet', 'Wallet');
  const dataDir = fs.mkdtempSync('/tmp/cartbrawl-native-shot-');
  const nativePng = path.join(dataDir, 'native.png');
  // A fresh data folder: a first-time player, as the page's own storage is.
  try {
    execFileSync(nativeGame, ['--scene', scene, '--seed', '7', '--frame', String(frame + 1), '--screenshot', nativePng,
      '--window-size', `${canvas.bufferWidth}x${canvas.bufferHeight}`, '--data-dir', dataDir],
      { env: { ...process.env, SDL_VIDEODRIVER: 'offscreen' }, stdio: ['ignore', 'ignore', 'pipe'], timeout: 60000 });
  } catch (e) {
    fail(`the native build's screenshot failed: ${e.stderr?.toString() || e.message}`);
  }
  const browserPixels = await pixelsOf(page, shot);
  const nativePixels = await pixelsOf(page, fs.readFileSync(nativePng));
  fs.rmSync(dataDir, { recursive: true, force: true });
  await page.browserContext().close();

  // The HUD's colours as its template gives them: the score rows' panel and the gold score
  // text. Both are blended over what lies below (the panel's alpha lets a little of the floor
  // through, the glyphs' edges and the font's coverage soften the text), hence the tolerance;
  // the floor and the panel's blue stay far outside it.
  const hud = fs.readFileSync(path.join(contentDir, 'templates', 'HUD.json'), 'utf8');
  const colourOf = name => {
    const line = hud.split('\n').find(l => l.includes(`"name": "${name}"`));
    const hex = line && /"type": "(?:Image|TextLabel)"[^}]*"m_Color": "(#[0-9A-Fa-f]{6})/.exec(line);
    if (!hex) fail(`HUD.json: no colour for "${name}"`);
    return hexColour(hex[1]);
  };
  const panel = colourOf('TeamScoreItem1'), gold = colourOf('Score');
  const panelPoint = { x: (row.left + row.right) / 2 - 6, y: row.bottom - 5 };
  const panelSeen = browserPixels.mean(panelPoint, 1);
  check(colourDistance(panelSeen, panel) <= 56,
        `the score row's panel is drawn in its colour ${fmtColour(panel)} (seen ${fmtColour(panelSeen)})`);
  let goldPixels = 0;
  for (let y = Math.ceil(score.top); y < score.bottom; ++y)
    for (let x = Math.ceil(score.left); x < score.right; ++x)
      if (colourDistance(browserPixels.at(x, y), gold) <= 56) ++goldPixels;
  check(goldPixels >= 20, `the score row's text is drawn in its gold ${fmtColour(gold)} (${goldPixels} pixels)`);

  // Arena and mall at known points, and the HUD panels, against the native build's frame:
  // a rasteriser's and a lighting's worth of difference is allowed. The fixed points are
  // where Level 1's menu camera shows them in a 540 x 960 page: a light floor tile, the drop
  // area's blue pad, the arena's wall and the mall's floor outside it.
  const points = [
    ['the score row panel', panelPoint],
    ['the wallet panel', { x: wallet.left + 60, y: wallet.bottom - 5 }],
    ['the arena floor', { x: 420, y: 340 }],
    ['the drop area', { x: 300, y: 230 }],
    ['the mall around the arena', { x: 450, y: 880 }],
    ['the arena\'s wall', { x: 150, y: 500 }],
    ['the mall around the arena', { x: 40, y: 700 }],
  ];
  for (const [what, point] of points) {
    const seen = browserPixels.mean(point), want = nativePixels.mean(point);
    check(colourDistance(seen, want) <= 24,
          `${what} at (${Math.round(point.x)}, ${Math.round(point.y)}) has the native build's colour ${fmtColour(want)} (seen ${fmtColour(seen)})`);
  }
}
const near = (a, b, tolerance) => Math.abs(a[0] - b[0]) <= tolerance && Math.abs(a[1] - b[1]) <= tolerance;
const fmtPoint = p => `(${p.map(v => v.toFixed(1)).join(', ')})`;

try {
  const page = await browser.newPage();
  await page.setViewport({ width: 540, height: 960, isMobile: true, hasTouch: true, deviceScaleFactor: 1 });
  const log = [];
  page.on('console', m => log.push(m.text()));
  page.on('pageerror', e => log.push(`page error: ${e.message}`));

  const driver = driverOf(page);

  const loadStart = Date.now();
  await page.goto(`${base}?seed=7`);
  await page.waitForFunction(() => window.Module && Module.calledRun, { timeout: 60000 });
  await driver({ cmd: 'step', frames: 1 });
  const firstFrameMs = Date.now() - loadStart;
  console.log(`browser test: first frame ${firstFrameMs} ms after the page load started`);

  await driver({ cmd: 'step', until: { scene: 'Level 1' }, max_seconds: 10 });
  const { toPage } = pageMapping(await canvasOf(page));
  const { rect: startRect, started } = await tapStart(page, driver, toPage);
  check(started, 'a touch on "TAP TO START" starts the match');
  check(await dragIntoProduct(page, driver, toPage), 'dragging a finger runs the character into a product and the grab count rises');

  // Frame times while the match runs.
  const frames = await page.evaluate(() => new Promise(resolve => {
    const times = []; let last = performance.now();
    const tick = now => { times.push(now - last); last = now; if (times.length < 300) requestAnimationFrame(tick); else resolve(times); };
    requestAnimationFrame(tick);
  }));
  frames.sort((a, b) => a - b);
  console.log(`browser test: frame time median ${frames[150].toFixed(1)} ms, p99 ${frames[296].toFixed(1)} ms over 300 frames of the driven match`);

  // Hidden page: the game pauses as on a phone, and resumes when shown again.
  const hide = hidden => page.evaluate(h => {
    Object.defineProperty(document, 'hidden', { value: h, configurable: true });
    Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  const paused = (await driver({ cmd: 'get', static: 'PlayerData', field: 'GamesPlayed' })).value;
  await hide(true);
  await new Promise(r => setTimeout(r, 500));
  await hide(false);
  await driver({ cmd: 'step', frames: 2 });
  const lines = (await driver({ cmd: 'log', since: 0 })).lines.map(l => l.text).join('\n');
  check(lines.includes('application paused') && lines.includes('application resumed'), 'hiding and showing the page pauses and resumes the game (log)');

  // Progress survives a reload: write it through the game, reload, read it back.
  await driver({ cmd: 'set', static: 'PlayerData', field: 'GamesPlayed', value: paused + 3 });
  await driver({ cmd: 'set', static: 'Wallet', field: 'MONEY', value: 1234 });
  await driver({ cmd: 'step', seconds: 1 });
  await page.reload();
  await page.waitForFunction(() => window.Module && Module.calledRun, { timeout: 60000 });
  await driver({ cmd: 'step', frames: 2 });
  const gamesAfter = (await driver({ cmd: 'get', static: 'PlayerData', field: 'GamesPlayed' })).value;
  const walletAfter = (await driver({ cmd: 'get', static: 'Wallet', field: 'MONEY' })).value;
  check(gamesAfter === paused + 3, `GamesPlayed is kept across a reload (${gamesAfter})`);
  check(Math.abs(walletAfter - 1234) < 0.01, `the wallet is kept across a reload (${walletAfter})`);

  const rendererLine = log.find(l => l.startsWith('renderer: ')) || 'no "renderer:" line in the log';
  check(/SwiftShader.*no multisampling/.test(rendererLine), `the game sees the real renderer and leaves software multisampling off (${rendererLine})`);
  await page.close();  // the pages below are timed: this one's game must not run beside them

  // High-density screens: the drawing buffer has the screen's pixels (at most 2560 on the
  // long side), the game lays out on all of them, and a finger or the mouse at a CSS point
  // lands on the same spot of the game as on a plain screen.
  const densities = [
    { scale: 1, ratio: 1 },
    { scale: 2, ratio: 2 },
    { scale: 3, ratio: 2560 / 960 },
  ];
  for (const { scale, ratio } of densities) {
    const dense = await openPage({ width: 540, height: 960, isMobile: true, hasTouch: true, deviceScaleFactor: scale }, '?seed=7');
    const drive = driverOf(dense);
    await drive({ cmd: 'step', until: { scene: 'Level 1' }, max_seconds: 10 });
    const canvas = await canvasOf(dense);
    const want = [Math.floor(540 * ratio), Math.floor(960 * ratio)];
    check(canvas.width === 540 && canvas.height === 960 && canvas.bufferWidth === want[0] && canvas.bufferHeight === want[1] &&
          canvas.drawingWidth === want[0] && canvas.drawingHeight === want[1],
          `at device scale ${scale} the 540 x 960 canvas draws ${canvas.drawingWidth} x ${canvas.drawingHeight} pixels (${want.join(' x ')})`);
    const { toPage, toGame } = pageMapping(canvas);
    const { rect, started } = await tapStart(dense, drive, toPage);
    check(near([rect.x, rect.y], [startRect.x * ratio, startRect.y * ratio], 2) &&
          near([rect.width, rect.height], [startRect.width * ratio, startRect.height * ratio], 2),
          `at device scale ${scale} the layout spans the whole buffer ("TAP TO START" at ${rect.width.toFixed(0)} x ${rect.height.toFixed(0)})`);
    check(started, `at device scale ${scale} a touch on "TAP TO START" starts the match`);
    for (const [kind, point] of [['finger', { x: 150, y: 700 }], ['mouse', { x: 410, y: 260 }]]) {
      const press = kind === 'finger' ? () => dense.touchscreen.touchStart(point.x, point.y)
        : async () => { await dense.mouse.move(point.x, point.y); await dense.mouse.down(); };
      const release = kind === 'finger' ? () => dense.touchscreen.touchEnd() : () => dense.mouse.up();
      const at = await pressedAt(dense, drive, press, release);
      const want = toGame(point);
      check(withinCssPixel(at, want, ratio), `at device scale ${scale} a ${kind} at CSS (${point.x}, ${point.y}) presses game point ` +
            `${fmtPoint(at)}, the same spot as on a plain screen ${fmtPoint(want.map(v => v / ratio))} x ${ratio.toFixed(2)}`);
    }
    // The match goes on in real time: these follow at once, while the character can move.
    if (scale === 2) {
      check(await dragIntoProduct(dense, drive, toPage), `at device scale ${scale} a finger drags the character into a product`);
      await checkLetterBox(dense, drive);
    }
    await dense.browserContext().close();
  }
  // Frame times of an autoplayed match in one 540 x 960 page: the interval between animation
  // frames (what the player sees) and the module's own work in each frame.
  {
    const frames = await (await browser.createBrowserContext()).newPage();
    await frames.setViewport({ width: 540, height: 960, isMobile: true, hasTouch: true, deviceScaleFactor: 1 });
    frames.on('pageerror', e => pageErrors.push(e.message));
    await frames.evaluateOnNewDocument(() => {
      const raf = window.requestAnimationFrame.bind(window);
      window.cartbrawlFrames = { intervals: [], work: [], last: 0, on: false };
      window.requestAnimationFrame = callback => raf(now => {
        const f = window.cartbrawlFrames, start = performance.now();
        callback(now);
        if (!f.on) return;
        f.work.push(performance.now() - start);
        if (f.last) f.intervals.push(now - f.last);
        f.last = now;
      });
    });
    let gameStarted = null;
    const gameStart = new Promise(resolve => { gameStarted = resolve; });
    frames.on('console', m => { if (m.text().includes('GameStart')) gameStarted(); });
    await frames.goto(`${base}?autoplay&scene=${encodeURIComponent('Level 2')}&seed=7`);
    await gameStart;
    const seconds = 60;
    await frames.evaluate(() => { window.cartbrawlFrames.on = true; });
    await new Promise(r => setTimeout(r, seconds * 1000));
    const figures = await frames.evaluate(() => { const f = window.cartbrawlFrames; f.on = false; return { intervals: f.intervals, work: f.work }; });
    const percentile = (values, p) => { const v = [...values].sort((a, b) => a - b); return v[Math.min(v.length - 1, Math.round(p * (v.length - 1)))]; };
    const summary = values => ({ median_ms: percentile(values, 0.5), p99_ms: percentile(values, 0.99), frames: values.length });
    const result = { scene: 'Level 2', seconds, size: '540x960', interval: summary(figures.intervals), work: summary(figures.work) };
    fs.writeFileSync(frameFigures, JSON.stringify(result, null, 2));
    check(figures.intervals.length > seconds * 5, `an autoplayed Level 2 match draws ${figures.intervals.length} frames in ${seconds} s ` +
          `(interval median ${result.interval.median_ms.toFixed(1)} ms, p99 ${result.interval.p99_ms.toFixed(1)} ms)`);
    await frames.browserContext().close();
  }

  await checkScreenshot();

  console.log(`browser test: page weight ${(pageWeight() / 1e6).toFixed(2)} MB gzip (module + script + content)`);
  if (log.some(l => l.startsWith('page error'))) fail(`page errors:\n${log.filter(l => l.startsWith('page error')).join('\n')}`);
  if (pageErrors.length) fail(`page errors:\n${pageErrors.join('\n')}`);
  console.log('browser test: all checks passed');
} finally {
  clearTimeout(timeout);
  await browser.close();
  server.close();
  fs.rmSync(userDataDir, { recursive: true, force: true });
}
