// Every example of the reference runs in the page: a Run button under it
// runs the example's text, as shown or as edited, in the playground built
// for the browser, held in the page itself; what the run prints and the
// pictures it saves appear under the reference's output. A run goes in a
// worker of its own, which Stop ends.
(function () {
  'use strict';

  var moduleScript = document.getElementById('kaprel-host-module');
  var workerScript = document.getElementById('kaprel-run-worker');
  if (!moduleScript || !workerScript) return;

  // The module is kept gzipped in base64; it is unpacked and compiled once,
  // at the first run.
  var compiled = null;
  function playground() {
    if (!compiled) {
      var text = atob(moduleScript.textContent.replace(/\s+/g, ''));
      var packed = new Uint8Array(text.length);
      for (var i = 0; i < text.length; ++i) packed[i] = text.charCodeAt(i);
      var unpacked = new Blob([packed]).stream().pipeThrough(new DecompressionStream('gzip'));
      compiled = new Response(unpacked).arrayBuffer().then(function (bytes) {
        return WebAssembly.compile(bytes);
      });
    }
    return compiled;
  }

  // Workers are started one run ahead: the next run finds one ready.
  var workerAddress = URL.createObjectURL(new Blob([workerScript.textContent], { type: 'text/javascript' }));
  var spare = null;
  function takeWorker() {
    var worker = spare || new Worker(workerAddress);
    spare = null;
    return worker;
  }
  function startSpare() {
    if (!spare) spare = new Worker(workerAddress);
  }

  function element(tag, className, text) {
    var e = document.createElement(tag);
    if (className) e.className = className;
    if (text) e.textContent = text;
    return e;
  }

  function button(label, className) {
    var b = element('button', className, label);
    b.type = 'button';
    return b;
  }

  var pictureTypes = { png: 'image/png', bmp: 'image/bmp' };

  function setUp(example) {
    var source = example.querySelector('div.sourceCode, pre');
    var shown = example.querySelector('pre code') || example.querySelector('pre');
    var original = shown.textContent;

    var bar = element('div', 'run-bar');
    var run = button('Run', 'run');
    var stop = button('Stop', 'stop');
    var edit = button('Edit', 'edit');
    var status = element('span', 'run-status');
    status.setAttribute('role', 'status');
    stop.hidden = true;
    bar.append(run, stop, edit, status);
    source.after(bar);

    var editor = null;
    edit.addEventListener('click', function () {
      if (!editor) {
        editor = element('textarea', 'run-text');
        editor.spellcheck = false;
        editor.setAttribute('aria-label', 'The example, to edit and run');
        editor.value = original;
        var fit = function () {
          editor.rows = editor.value.split('\n').length;
        };
        fit();
        editor.addEventListener('input', fit);
        editor.addEventListener('keydown', function (e) {
          if (e.key === 'Enter' && (e.ctrlKey || e.metaKey)) {
            e.preventDefault();
            if (!run.disabled) run.click();
          }
        });
        source.before(editor);
        source.hidden = true;
        edit.textContent = 'Undo edits';
        editor.focus();
      } else {
        editor.remove();
        editor = null;
        source.hidden = false;
        edit.textContent = 'Edit';
      }
    });

    var result = element('div', 'run-result');
    result.hidden = true;
    var label = element('div', 'output-label', 'This run');
    var printed = element('pre', 'run-output');
    var printedCode = element('code');
    printed.append(printedCode);
    var files = element('div', 'run-files');
    result.append(label, printed, files);
    (example.querySelector('div.output') || bar).after(result);

    var worker = null, addresses = [];
    function finish(state, text) {
      if (worker) worker.terminate();
      worker = null;
      example.dataset.state = state;
      status.textContent = text;
      run.disabled = false;
      stop.hidden = true;
      run.hidden = false;
      startSpare();
    }

    function showFiles(list) {
      list.forEach(function (file) {
        var path = file[0], bytes = file[1];
        var type = pictureTypes[(path.split('.').pop() || '').toLowerCase()] || 'application/octet-stream';
        var address = URL.createObjectURL(new Blob([bytes], { type: type }));
        addresses.push(address);
        var figure = element('figure', 'run-file');
        if (type !== 'application/octet-stream') {
          var picture = element('img');
          // A small picture is drawn larger, by whole pixels, to be seen.
          picture.addEventListener('load', function () {
            var scale = Math.max(1, Math.floor(96 / Math.max(picture.naturalWidth, picture.naturalHeight)));
            if (scale > 1) picture.style.width = picture.naturalWidth * scale + 'px';
          });
          picture.src = address;
          picture.alt = path;
          figure.append(picture);
        }
        var caption = element('figcaption');
        var link = element('a', '', path);
        link.href = address;
        link.download = path.split('/').pop();
        caption.append(link, ' (' + bytes.length + ' bytes)');
        figure.append(caption);
        files.append(figure);
      });
    }

    run.addEventListener('click', function () {
      var clicked = performance.now();
      var program = editor ? editor.value : original;
      if (program !== '' && program[program.length - 1] !== '\n') program += '\n';
      addresses.forEach(URL.revokeObjectURL);
      addresses = [];
      printedCode.textContent = '';
      files.textContent = '';
      result.hidden = false;
      run.disabled = true;
      run.hidden = true;
      stop.hidden = false;
      example.dataset.state = 'running';
      status.textContent = 'Running…';
      var decoders = { 1: new TextDecoder(), 2: new TextDecoder() };
      var current = worker = takeWorker();

      // What comes is shown once a frame, so that a run that prints line
      // after line does not redraw the page for each.
      var waiting = [], frame = 0;
      function show() {
        frame = 0;
        waiting.forEach(function (piece) { print(piece.fd, piece.text); });
        waiting = [];
      }

      function print(fd, text) {
        if (text === '') return;
        var last = printedCode.lastChild;
        // Errors in a span of their own, in the order they were printed.
        var inSpan = last && last.nodeType === 1;
        if (!last || inSpan !== (fd === 2)) {
          last = fd === 2 ? element('span', 'stderr') : document.createTextNode('');
          printedCode.append(last);
        }
        if (fd === 2) last.append(text);
        else last.appendData(text);
      }

      current.onmessage = function (event) {
        if (current !== worker) return;
        var message = event.data;
        if (message.kind === 'printed') {
          message.pieces.forEach(function (piece) {
            var text = piece.parts.map(function (part) { return decoders[piece.fd].decode(part, { stream: true }); }).join('');
            var last = waiting[waiting.length - 1];
            if (last && last.fd === piece.fd) last.text += text;
            else waiting.push({ fd: piece.fd, text: text });
          });
          if (!frame) frame = requestAnimationFrame(show);
          return;
        }
        if (frame) cancelAnimationFrame(frame);
        show();
        print(1, decoders[1].decode());
        print(2, decoders[2].decode());
        if (message.cut) print(2, '… (more was printed than the page keeps)\n');
        showFiles(message.files);
        var took = Math.round(performance.now() - clicked);
        example.dataset.ms = String(took);
        if (message.failure) finish('failed', 'The run failed: ' + message.failure);
        else if (message.exitCode === 0) finish('done', 'Done in ' + took + ' ms');
        else finish('done', 'Ended with exit code ' + message.exitCode + ' in ' + took + ' ms');
      };
      current.onerror = function (event) {
        if (current !== worker) return;
        event.preventDefault();
        finish('failed', 'The run failed: ' + (event.message || 'the worker stopped'));
      };

      playground().then(function (module) {
        if (current === worker) current.postMessage({ module: module, program: new TextEncoder().encode(program) });
      }, function (e) {
        if (current === worker) finish('failed', 'The playground could not be loaded: ' + e);
      });
    });

    stop.addEventListener('click', function () {
      if (worker) finish('stopped', 'Stopped');
    });
  }

  var examples = document.querySelectorAll('div.example');
  for (var i = 0; i < examples.length; ++i) setUp(examples[i]);
})();
