// same_as_native.mjs SOURCE NATIVE_HOST MODULE WORK
// The playground for WebAssembly under Node's WASI against the native one:
// the tour's programs (from a copy of examples/, writing into out/), every
// example of docs/reference.md and the programs beside this script (each
// alone, in an empty folder) must print the same bytes, end with the same
// code and leave the same files, byte for byte. One line per program; fails
// on any difference.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

const [source, nativeHost, modulePath, work] = process.argv.slice(2).map((a) => a && path.resolve(a));
if (!work) {
  console.error('usage: same_as_native.mjs SOURCE NATIVE_HOST MODULE WORK');
  process.exit(2);
}

// The examples of the reference: a ```vb block with an ```output block next.
function referenceExamples(markdown) {
  const lines = markdown.split('\n');
  const examples = [];
  let pending = null;
  for (let i = 0; i < lines.length; ++i) {
    if (!lines[i].startsWith('```')) {
      if (lines[i].trim() !== '' && pending) pending = null;
      continue;
    }
    const info = lines[i].slice(3), first = i + 1;
    let body = '';
    for (++i; i < lines.length && !lines[i].startsWith('```'); ++i) body += lines[i] + '\n';
    if (info === 'output' && pending) examples.push(pending);
    pending = info === 'vb' ? { name: `reference line ${first + 1}`, code: body } : null;
  }
  return examples;
}

// Every file under a folder, by relative path, with its bytes.
function filesUnder(folder, prefix = '') {
  const found = new Map();
  for (const entry of fs.readdirSync(folder, { withFileTypes: true })) {
    const relative = prefix + entry.name;
    const full = path.join(folder, entry.name);
    if (entry.isDirectory()) for (const [k, v] of filesUnder(full, relative + '/')) found.set(k, v);
    else found.set(relative, fs.readFileSync(full));
  }
  return found;
}

function runNative(folder, args) {
  const r = spawnSync(nativeHost, args, { cwd: folder });
  if (r.error) throw r.error;
  return { code: r.status ?? `ended by ${r.signal}`, out: r.stdout, err: r.stderr };
}

// Each WebAssembly run in a Node of its own, through the preset's runner,
// as a reader's would run alone.
function runWasm(folder, args) {
  const runner = path.join(source, 'cmake', 'wasi-run.mjs');
  const r = spawnSync(process.execPath, ['--no-warnings', runner, modulePath, ...args], { cwd: folder });
  if (r.error) throw r.error;
  return { code: r.status ?? `ended by ${r.signal}`, out: r.stdout, err: r.stderr };
}

// What differs between the two runs, in words; [] when nothing does.
function differences(native, wasm, nativeFolder, wasmFolder) {
  const found = [];
  if (native.code !== wasm.code) found.push(`exit code ${native.code} natively, ${wasm.code} in WebAssembly`);
  for (const stream of ['out', 'err'])
    if (!native[stream].equals(wasm[stream]))
      found.push(`std${stream} differs:\n--- native\n${native[stream]}--- WebAssembly\n${wasm[stream]}`);
  const nativeFiles = filesUnder(nativeFolder), wasmFiles = filesUnder(wasmFolder);
  for (const [name, bytes] of nativeFiles) {
    if (!wasmFiles.has(name)) found.push(`${name} is made natively only`);
    else if (!bytes.equals(wasmFiles.get(name))) found.push(`${name} differs`);
  }
  for (const name of wasmFiles.keys()) if (!nativeFiles.has(name)) found.push(`${name} is made in WebAssembly only`);
  return found;
}

// A program run in two fresh folders, each set up by `prepare`.
function compare(name, args, prepare) {
  const folders = ['native', 'wasm'].map((kind) => {
    const folder = path.join(work, kind);
    fs.rmSync(folder, { recursive: true, force: true });
    fs.mkdirSync(folder, { recursive: true });
    prepare(folder);
    return folder;
  });
  const before = folders.map((f) => new Set(filesUnder(f).keys()));
  const native = runNative(folders[0], args), wasm = runWasm(folders[1], args);
  // What the program made is compared, not what it was given.
  for (let k = 0; k < 2; ++k) for (const name of before[k]) fs.rmSync(path.join(folders[k], name));
  const found = differences(native, wasm, folders[0], folders[1]);
  console.log(`${found.length ? 'fail' : 'same'} ${name}${found.length ? ': ' + found.join('\n  ') : ''}`);
  return found.length === 0;
}

if (!fs.existsSync(nativeHost)) {
  console.error(`same_as_native: no native playground at ${nativeHost} (build the native preset first)`);
  process.exit(1);
}
fs.mkdirSync(work, { recursive: true });
let ok = true;
const examples = path.join(source, 'examples');
for (const file of fs.readdirSync(examples).filter((f) => f.endsWith('.rbs')).sort()) {
  ok = compare(`examples/${file}`, ['run', `examples/${file}`], (folder) => {
    fs.cpSync(examples, path.join(folder, 'examples'), { recursive: true });
    fs.mkdirSync(path.join(folder, 'out'));
  }) && ok;
}
const reference = referenceExamples(fs.readFileSync(path.join(source, 'docs', 'reference.md'), 'utf8'));
if (reference.length === 0) {
  console.log('fail docs/reference.md holds no examples');
  ok = false;
}
for (const e of reference)
  ok = compare(e.name, ['run', 'example.rbs'], (folder) => fs.writeFileSync(path.join(folder, 'example.rbs'), e.code)) && ok;
const programs = path.join(source, 'tests', 'wasm', 'programs');
for (const file of fs.readdirSync(programs).filter((f) => f.endsWith('.rbs')).sort()) {
  const code = fs.readFileSync(path.join(programs, file));
  ok = compare(`tests/wasm/programs/${file}`, ['run', file], (folder) => fs.writeFileSync(path.join(folder, file), code)) && ok;
}
process.exitCode = ok ? 0 : 1;
