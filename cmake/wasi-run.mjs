// Runs a WASI command module under Node: the arguments after the module's
// path are its own, the current folder is its "." and its exit code ours.
import { readFile } from 'node:fs/promises';
import { WASI } from 'node:wasi';

const [modulePath, ...args] = process.argv.slice(2);
const wasi = new WASI({
  version: 'preview1',
  args: ['kaprel-host', ...args],
  env: {},
  preopens: { '.': '.' },
  // The exit ends Node itself: Node 20 can crash unwinding a module that
  // exits after its memory ran out.
  returnOnExit: false,
});
const module = await WebAssembly.compile(await readFile(modulePath));
const instance = await WebAssembly.instantiate(module, wasi.getImportObject());
wasi.start(instance);
