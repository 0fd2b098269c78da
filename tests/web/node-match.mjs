// Plays one seeded headless autoplay match with the browser build under node and with the
// native build, and checks that both print a result line of the same shape. Scores differ
// between the two builds (toolchain and Recast version), so only the shape is compared.
// The speed figure (simulated-to-wall ratio) is measured side by side: the builds take
// turns for three rounds, so a change in the machine's load hits both alike; the median
// round and the load average are printed.
//   node node-match.mjs WEB_JS NATIVE_BINARY [OTHER_WEB_JS...]
// Further web builds (another build's cartbrawl.js) join the rounds, to compare flags.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const [webJs, native, ...otherWebJs] = process.argv.slice(2);
const args = ['--headless', '--autoplay', '--scene', 'Level 9', '--seed', '7'];
const rounds = 3;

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
function playNative() {
  const dataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'cartbrawl-native-'));
  try {
    return resultLine(execFileSync(native, [...args, '--data-dir', dataDir], { stdio: ['ignore', 'pipe', 'ignore'] }).toString(), 'native');
  } finally {
    fs.rmSync(dataDir, { recursive: true, force: true });
  }
}
function playWeb(js) {
  // The module's file system lives in memory: every run starts without saved progress.
  return resultLine(execFileSync('node', ['--no-experimental-fetch', path.basename(js), ...args, '--data-dir', '/tmp/cartbrawl'],
    { stdio: ['ignore', 'pipe', 'ignore'], cwd: path.dirname(js), env: { ...process.env, NODE_PATH: '/usr/share/nodejs' } }).toString(), js);
}
const ratio = l => l.sim_seconds / l.wall_seconds;
const median = values => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const webBuilds = [webJs, ...otherWebJs];
const nativeLines = [], webLines = webBuilds.map(() => []);
const loadBefore = os.loadavg()[0];
for (let round = 0; round < rounds; ++round) {
  // Alternate who goes first, so neither always runs on a warmer (or busier) machine.
  const turns = [() => nativeLines.push(playNative()), ...webBuilds.map((js, i) => () => webLines[i].push(playWeb(js)))];
  if (round % 2) turns.reverse();
  for (const turn of turns) turn();
}
const nativeShape = JSON.stringify(shape(nativeLines[0]));
for (const line of [...nativeLines, ...webLines[0]]) {
  if (JSON.stringify(shape(line)) !== nativeShape) {
    console.error(`node match: FAILED: the result lines differ in shape:\n native ${nativeShape}\n other  ${JSON.stringify(shape(line))}`);
    process.exit(1);
  }
}
const nativeRatios = nativeLines.map(ratio), webRatios = webLines.map(lines => lines.map(ratio));
const loadAfter = os.loadavg()[0];
const nativeMedian = median(nativeRatios);
console.log(`node match: ok: same result line shape from both builds`);
console.log(`node match: simulated-to-wall, median of ${rounds} alternating rounds (machine load ${loadBefore.toFixed(1)} -> ` +
  `${loadAfter.toFixed(1)} on ${os.cpus().length} cores):`);
console.log(`node match:   native       ${nativeMedian.toFixed(0).padStart(5)}x  (rounds ${nativeRatios.map(r => r.toFixed(0)).join(', ')})`);
webBuilds.forEach((js, i) => {
  const m = median(webRatios[i]);
  console.log(`node match:   ${i ? path.relative('.', js) : 'under node'}  ${m.toFixed(0).padStart(5)}x  ` +
    `${(100 * m / nativeMedian).toFixed(0)} % of native  (rounds ${webRatios[i].map(r => r.toFixed(0)).join(', ')})`);
});
