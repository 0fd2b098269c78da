// Plays one seeded headless autoplay match with the browser build under node and with the
// native build, and checks that both print a result line of the same shape. Scores differ
// between the two builds (toolchain and Recast version), so only the shape is compared;
// the simulated-to-wall ratios are printed side by side.
//   node node-match.mjs WEB_JS NATIVE_BINARY
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const [webJs, native] = process.argv.slice(2);
const args = ['--headless', '--autoplay', '--scene', 'Level 9', '--seed', '7'];

function resultLine(output, who) {
  const line = output.split('\n').find(l => l.startsWith('{') && l.includes('"scores"'));
  if (!line) { console.error(`node match: FAILED: no result line from the ${who} build:\n${output}`); process.exit(1); }
  return JSON.parse(line);
}
function shape(value) {
  if (Array.isArray(value)) return ['array'];
  if (value && typeof value === 'object') return Object.keys(value).sort().map(k => `${k}:${typeof value[k]}`);
  return typeof value;
}

const nativeDir = fs.mkdtempSync(path.join(os.tmpdir(), 'cartbrawl-native-'));
const nativeLine = resultLine(execFileSync(native, [...args, '--data-dir', nativeDir], { stdio: ['ignore', 'pipe', 'ignore'] }).toString(), 'native');
fs.rmSync(nativeDir, { recursive: true, force: true });
const webLine = resultLine(execFileSync('node', ['--no-experimental-fetch', path.basename(webJs), ...args, '--data-dir', '/tmp/cartbrawl'],
  { stdio: ['ignore', 'pipe', 'ignore'], cwd: path.dirname(webJs), env: { ...process.env, NODE_PATH: '/usr/share/nodejs' } }).toString(), 'browser');

const a = JSON.stringify(shape(nativeLine)), b = JSON.stringify(shape(webLine));
if (a !== b) { console.error(`node match: FAILED: the result lines differ in shape:\n native ${a}\n web    ${b}`); process.exit(1); }
const ratio = l => l.sim_seconds / l.wall_seconds;
console.log(`node match: ok: same result line shape; simulated-to-wall ${ratio(webLine).toFixed(0)}x under node, ` +
  `${ratio(nativeLine).toFixed(0)}x native (${(100 * ratio(webLine) / ratio(nativeLine)).toFixed(0)} %)`);
