// Prints the browser's frame times (written by browser-test.mjs) beside the native window's
// (bench_GfxFrameBench: the same 540 x 960 autoplayed Level 2 in an SDL window, under Xvfb
// when there is no display), in one table.
//   node frame-table.mjs BROWSER_FRAMES_JSON NATIVE_GFX_BENCH
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const [browserJson, nativeBench] = process.argv.slice(2);
const browser = JSON.parse(fs.readFileSync(browserJson, 'utf8'));

function nativeFigures() {
  if (!nativeBench || !fs.existsSync(nativeBench)) return { why: `no ${nativeBench || 'native benchmark'} (build the native tree first)` };
  const env = { ...process.env, MESA_GLES_VERSION_OVERRIDE: '3.0' };
  const command = process.env.DISPLAY ? [nativeBench] : ['xvfb-run', '-a', '-s', '-screen 0 1280x1024x24', nativeBench];
  // The benchmark prints a summary line of its own: its figures are read from the file.
  const out = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'cartbrawl-frames-')), 'native.json');
  try {
    execFileSync(command[0], [...command.slice(1), `--benchmark_out=${out}`, '--benchmark_out_format=json'],
      { env, stdio: ['ignore', 'ignore', 'pipe'], timeout: 180000 });
    const run = JSON.parse(fs.readFileSync(out, 'utf8')).benchmarks.find(b => b.frame_median_ms !== undefined);
    if (!run) return { why: 'the native benchmark reported no frame times' };
    return { median: run.frame_median_ms, p99: run.frame_p99_ms };
  } catch (e) {
    return { why: `the native benchmark failed: ${String(e.stderr || e.message).split('\n').find(l => l.trim()) || e.message}` };
  } finally {
    fs.rmSync(path.dirname(out), { recursive: true, force: true });
  }
}

const native = nativeFigures();
const row = (label, median, p99, note) =>
  `frame times:   ${label.padEnd(44)} ${median.toFixed(1).padStart(7)} ${p99.toFixed(1).padStart(7)}  ${note}`;
console.log(`frame times: Level 2 autoplayed, 540 x 960 (machine load ${os.loadavg()[0].toFixed(1)} on ${os.cpus().length} cores)`);
console.log(`frame times:   ${''.padEnd(44)} ${'median'.padStart(7)} ${'p99'.padStart(7)}  (ms)`);
console.log(row('headless Chromium, animation-frame interval', browser.interval.median_ms, browser.interval.p99_ms,
  `${browser.interval.frames} frames over ${browser.seconds} s of play, WebGL2 on SwiftShader`));
console.log(row('headless Chromium, module work per frame', browser.work.median_ms, browser.work.p99_ms,
  'engine frame and GL calls, not the GPU process'));
if (native.why) console.log(`frame times:   native window: not measured: ${native.why}`);
else console.log(row('native window, frame finished on the GPU', native.median, native.p99, 'bench_GfxFrameBench, Mesa, no vsync'));
