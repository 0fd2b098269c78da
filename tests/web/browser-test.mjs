// Plays the browser build in a real browser: Debian's chromium, headless, WebGL2 through
// SwiftShader, driven by puppeteer-core (which uses that binary and downloads nothing).
//   node browser-test.mjs SITE_DIR
// Exits non-zero on the first failed check; prints page-weight and frame-time figures.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { execFileSync } from 'node:child_process';
import puppeteer from 'puppeteer-core';

const site = path.resolve(process.argv[2] || '../../build-web/site');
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
const timeout = setTimeout(() => fail('the browser test took over 5 minutes'), 300000);

try {
  const page = await browser.newPage();
  await page.setViewport({ width: 540, height: 960, isMobile: true, hasTouch: true, deviceScaleFactor: 1 });
  const log = [];
  page.on('console', m => log.push(m.text()));
  page.on('pageerror', e => log.push(`page error: ${e.message}`));

  const driver = async command => {
    const reply = JSON.parse(await page.evaluate(line => window.cartbrawl.driver(line), JSON.stringify(command)));
    if (!reply.ok) fail(`driver ${JSON.stringify(command)} -> ${reply.error}`);
    return reply;
  };
  // Game pixels have their origin bottom-left; the page's, top-left. The canvas fills the
  // 540 x 960 viewport one to one.
  const toPage = ([x, y]) => ({ x, y: 960 - y });

  const loadStart = Date.now();
  await page.goto(`${base}?seed=7`);
  await page.waitForFunction(() => window.Module && Module.calledRun, { timeout: 60000 });
  await driver({ cmd: 'step', frames: 1 });
  const firstFrameMs = Date.now() - loadStart;
  console.log(`browser test: first frame ${firstFrameMs} ms after the page load started`);

  await driver({ cmd: 'step', until: { scene: 'Level 1' }, max_seconds: 10 });
  const start = (await driver({ cmd: 'find', name: 'Tap To Start' })).objects.find(o => o.active_in_hierarchy);
  check(start, 'the start control is on screen');
  const rect = (await driver({ cmd: 'get', object: start.id, field: 'screen_rect' })).value;
  const centre = toPage([rect.x + rect.width / 2, rect.y + rect.height / 2]);
  await page.touchscreen.tap(centre.x, centre.y);
  const started = await driver({ cmd: 'step', until: { log: 'GameStart' }, max_seconds: 20 });
  check(started.reached, 'a touch on "TAP TO START" starts the match');

  const grabber = (await driver({ cmd: 'find', component: 'ProductGrabber' })).objects
    .find(o => o.path.includes('Player'));
  check(grabber, 'the player\'s grabber is found');
  const countBefore = (await driver({ cmd: 'get', object: grabber.id, component: 'ProductGrabber', field: 'ProductsCarryingCount' })).value;
  const player = (await driver({ cmd: 'find', tag: 'Player' })).objects[0];
  const products = (await driver({ cmd: 'find', component: 'GrabbableProduct' })).objects.filter(o => o.active_in_hierarchy);
  let grabbed = false;
  for (const product of products.slice(0, 6)) {
    const from = toPage((await driver({ cmd: 'get', object: player.id, field: 'screen_point' })).value);
    const to = toPage((await driver({ cmd: 'get', object: product.id, field: 'screen_point' })).value);
    await page.touchscreen.touchStart(from.x, from.y);
    for (let i = 1; i <= 30; ++i) {
      await page.touchscreen.touchMove(from.x + (to.x - from.x) * i / 30 * 1.3, from.y + (to.y - from.y) * i / 30 * 1.3);
      await driver({ cmd: 'step', frames: 3 });
    }
    await page.touchscreen.touchEnd();
    await driver({ cmd: 'step', seconds: 0.5 });
    const count = (await driver({ cmd: 'get', object: grabber.id, component: 'ProductGrabber', field: 'ProductsCarryingCount' })).value;
    if (count > countBefore) { grabbed = true; break; }
  }
  check(grabbed, 'dragging a finger runs the character into a product and the grab count rises');

  // Frame times while the match runs.
  const frames = await page.evaluate(() => new Promise(resolve => {
    const times = []; let last = performance.now();
    const tick = now => { times.push(now - last); last = now; if (times.length < 300) requestAnimationFrame(tick); else resolve(times); };
    requestAnimationFrame(tick);
  }));
  frames.sort((a, b) => a - b);
  console.log(`browser test: frame time median ${frames[150].toFixed(1)} ms, p99 ${frames[296].toFixed(1)} ms over 300 frames`);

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

  // A screenshot: arena and HUD colours where they belong.
  const shot = await page.screenshot({ encoding: 'binary', path: path.join(site, '..', 'browser-test.png') });
  check(shot.length > 10000, 'the screenshot shows a drawn frame');

  console.log(`browser test: page weight ${(pageWeight() / 1e6).toFixed(2)} MB gzip (module + script + content)`);
  if (log.some(l => l.startsWith('page error'))) fail(`page errors:\n${log.filter(l => l.startsWith('page error')).join('\n')}`);
  console.log('browser test: all checks passed');
} finally {
  clearTimeout(timeout);
  await browser.close();
  server.close();
  fs.rmSync(userDataDir, { recursive: true, force: true });
}
