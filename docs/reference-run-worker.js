// One run of an example, in a worker of its own so that the page can end a
// run that does not end by ending the worker. The playground module runs as
// it runs from a shell: `kaprel-host run example.rbs` in a folder that holds
// the example and gets the files it saves. What it prints goes to the page
// as it comes (the module writes each line as it ends), in the order it was
// printed, the files with the end of the run. The worker has control only
// while the module writes, so a line held back would wait for the next
// write, which a run that goes on silently never makes: lines go at once,
// up to a few in a while; past that they go together at the first write
// after the while, since a message each would cost the page more than the
// run.
import { WASI, File, OpenFile, ConsoleStdout, PreopenDirectory, Directory } from '@bjorn3/browser_wasi_shim';

// Printing past this stops being kept: a run that prints without end must
// not fill the page's memory before the reader stops it.
const kKeptBytes = 4 << 20;
const kWhileMs = 100;
const kAtOnce = 20;  // messages in a while

// The files in a folder and the folders in it, as [path, bytes].
function filesOf(directory, prefix, into) {
  for (const [name, entry] of directory.contents) {
    if (entry instanceof Directory) filesOf(entry, prefix + name + '/', into);
    else if (entry instanceof File) into.push([prefix + name, entry.data]);
  }
  return into;
}

self.onmessage = async (event) => {
  const { module, program } = event.data;
  let pieces = [], kept = 0, cut = false, whileStarted = -Infinity, sent = 0;
  const flush = () => {
    if (pieces.length > 0) self.postMessage({ kind: 'printed', pieces });
    pieces = [];
  };
  const stream = (fd) => new ConsoleStdout((bytes) => {
    if (kept + bytes.length > kKeptBytes) {
      cut = true;
      return;
    }
    kept += bytes.length;
    const last = pieces[pieces.length - 1];
    if (last && last.fd === fd) last.parts.push(bytes.slice());
    else pieces.push({ fd, parts: [bytes.slice()] });
    const now = performance.now();
    if (now - whileStarted >= kWhileMs) {
      whileStarted = now;
      sent = 0;
    }
    if (sent < kAtOnce) {
      ++sent;
      flush();
    }
  });
  const folder = new PreopenDirectory('.', new Map([['example.rbs', new File(program)]]));
  // The shim logs every call to the console unless told not to.
  const wasi = new WASI(['kaprel-host', 'run', 'example.rbs'], [],
    [new OpenFile(new File([])), stream(1), stream(2), folder], { debug: false });
  let exitCode = null, failure = null;
  try {
    const instance = await WebAssembly.instantiate(module, { wasi_snapshot_preview1: wasi.wasiImport });
    exitCode = wasi.start(instance);
  } catch (e) {
    // A trap, or a call the shim does not answer: the run ends here.
    failure = String(e && e.message ? e.name + ': ' + e.message : e);
  }
  flush();
  const files = filesOf(folder.dir, '', []).filter(([path]) => path !== 'example.rbs');
  self.postMessage({ kind: 'ended', exitCode, failure, cut, files });
};
