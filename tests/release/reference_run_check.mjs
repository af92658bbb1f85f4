// reference_run_check.mjs SOURCE PAGE BROWSER PROFILE
// The reference page opened as a file in headless Chromium, its examples run
// through their Run buttons as a reader runs them: each prints what the page
// shows as its output; an edited example runs as edited, and the pictures it
// saves show with their pixels; Stop ends a run that does not end, and runs
// go on after it, as after a mistake in a program and after a run out of
// memory. The page says nothing in the console and asks the network for
// nothing. Prints "fail ..." for each finding and "measured ..." for the
// times taken; exits 1 on any finding.
import { createRequire } from 'node:module';
import { pathToFileURL } from 'node:url';

const [source, pagePath, browserPath, profile] = process.argv.slice(2);
const require = createRequire(source + '/browser/package.json');
const { chromium } = require('playwright-core');

const findings = [];
const fail = (what) => {
  findings.push(what);
  console.log('fail ' + what);
};

const context = await chromium.launchPersistentContext(profile, {
  executablePath: browserPath,
  headless: true,
  args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync'],
});
try {
  const page = context.pages()[0] || await context.newPage();
  page.on('console', (message) => fail('the console says (' + message.type() + '): ' + message.text()));
  page.on('pageerror', (error) => fail('the page fails: ' + error.message));
  page.on('request', (request) => {
    if (!/^(file|blob|data):/.test(request.url())) fail('the page asks the network for ' + request.url());
  });
  await page.goto(pathToFileURL(pagePath).href);

  const examples = page.locator('div.example');
  const count = await examples.count();
  if (count === 0) fail('the page has no example to run');

  // Clicks the example's Run and gives what the run left when it ended.
  async function run(example) {
    await example.locator('button.run').click();
    await example.locator('button.run').waitFor({ state: 'visible', timeout: 60000 });
    return example.evaluate((e) => ({
      state: e.dataset.state,
      status: e.querySelector('.run-status').textContent,
      printed: e.querySelector('.run-output code').textContent,
      errors: Array.from(e.querySelectorAll('.run-output .stderr'), (s) => s.textContent).join(''),
      shown: e.querySelector('div.output pre code').textContent,
      ms: Number(e.dataset.ms),
      heading: (() => {
        for (let at = e; at; at = at.previousElementSibling)
          if (/^H[1-4]$/.test(at.tagName)) return at.querySelector('code')?.textContent || at.textContent;
        return '(no heading)';
      })(),
    }));
  }
  // What a run prints is what the page shows, to the last line's end (the
  // page's block leaves out the last line end).
  const asShown = (shown) => (shown === '' ? '' : shown + '\n');
  function expectShown(result, where) {
    if (result.state !== 'done' || !result.status.startsWith('Done'))
      fail(where + ': the run ended "' + result.status + '" (' + result.state + ')');
    if (result.errors !== '') fail(where + ': the run printed errors:\n' + result.errors);
    if (result.printed !== asShown(result.shown))
      fail(where + ': the run printed\n' + result.printed + '\nwhere the page shows\n' + asShown(result.shown));
  }

  const times = [];
  for (let i = 0; i < count; ++i) {
    const result = await run(examples.nth(i));
    expectShown(result, 'example ' + (i + 1) + ' (under "' + result.heading + '")');
    times.push({ ms: result.ms, heading: result.heading });
  }

  // Edited: the text as edited runs, and what it saves shows. The example
  // of kpl_GetPixel builds a 4 x 3 picture whose pixel (x, y) is
  // (60 x, 100 y, 10).
  const pixelExample = page.locator('h4#kpl_GetPixel ~ div.example').first();
  await pixelExample.locator('button.edit').click();
  const editor = pixelExample.locator('textarea.run-text');
  const text = await editor.inputValue();
  await editor.fill(text + '\nSavePicture p, "p.png"\nSavePicture p, "p.bmp"\nPrint "saved"\n');
  const saved = await run(pixelExample);
  if (saved.state !== 'done' || !saved.printed.endsWith('\nsaved\n'))
    fail('the edited example of kpl_GetPixel printed\n' + saved.printed + '(' + saved.status + ')');
  const pictures = await pixelExample.evaluate(async (e) => {
    const found = {};
    for (const img of e.querySelectorAll('.run-files img')) {
      await img.decode().catch(() => {});
      const canvas = document.createElement('canvas');
      canvas.width = img.naturalWidth;
      canvas.height = img.naturalHeight;
      const g = canvas.getContext('2d');
      g.drawImage(img, 0, 0);
      found[img.alt] = {
        width: img.naturalWidth, height: img.naturalHeight,
        pixels: img.naturalWidth ? Array.from(g.getImageData(0, 0, img.naturalWidth, img.naturalHeight).data) : [],
      };
    }
    return found;
  });
  for (const name of ['p.png', 'p.bmp']) {
    const picture = pictures[name];
    if (!picture) {
      fail('the saved ' + name + ' does not show (shown: ' + Object.keys(pictures).join(', ') + ')');
      continue;
    }
    if (picture.width !== 4 || picture.height !== 3) {
      fail('the saved ' + name + ' shows ' + picture.width + ' x ' + picture.height + ' pixels, not 4 x 3');
      continue;
    }
    for (let y = 0; y < 3; ++y) {
      for (let x = 0; x < 4; ++x) {
        const at = (y * 4 + x) * 4, got = picture.pixels.slice(at, at + 4).join(',');
        const want = [60 * x, 100 * y, 10, 255].join(',');
        if (got !== want) fail('the saved ' + name + ' has ' + got + ' at (' + x + ', ' + y + '), not ' + want);
      }
    }
  }
  // Undoing the edits runs the example as the page shows it again.
  await pixelExample.locator('button.edit').click();
  expectShown(await run(pixelExample), 'the example of kpl_GetPixel after undoing its edits');

  // A program that does not end: what it printed shows while it runs, Stop
  // ends it, the example runs again, and so does another.
  const first = examples.first();
  await first.locator('button.edit').click();
  await first.locator('textarea.run-text').fill('Print "looping"\nDo\nLoop\n');
  await first.locator('button.run').click();
  const output = first.locator('.run-output');
  for (let tries = 0; tries < 200 && (await output.textContent()) !== 'looping\n'; ++tries) await page.waitForTimeout(50);
  if ((await output.textContent()) !== 'looping\n')
    fail('a run that does not end showed "' + (await output.textContent()) + '", not the line it printed first');
  const stop = first.locator('button.stop');
  if (!(await stop.isVisible())) fail('a run that does not end shows no Stop');
  else await stop.click();
  const stopped = await first.evaluate((e) => ({ state: e.dataset.state, status: e.querySelector('.run-status').textContent }));
  if (stopped.state !== 'stopped') fail('Stop left the run "' + stopped.status + '" (' + stopped.state + ')');
  // The stopped run's worker ends; the one worker left waits for the next
  // run.
  for (let tries = 0; tries < 200 && page.workers().length > 1; ++tries) await page.waitForTimeout(50);
  if (page.workers().length > 1)
    fail('after Stop, ' + page.workers().length + ' workers are still there: the stopped run goes on');
  await first.locator('textarea.run-text').fill('Print "after"\n');
  const again = await run(first);
  if (again.state !== 'done' || again.printed !== 'after\n')
    fail('after Stop, the example edited to print "after" printed\n' + again.printed + '(' + again.status + ')');
  expectShown(await run(examples.nth(count - 1)), 'the last example after Stop');

  // A run that prints line after line, faster than a message a line would
  // go, shows every line, in order.
  await first.locator('textarea.run-text').fill('For i As Integer = 1 To 20000\n  Print "line " & i\nNext\n');
  const many = await run(first);
  let lines = '';
  for (let i = 1; i <= 20000; ++i) lines += 'line ' + i + '\n';
  if (many.state !== 'done' || many.printed !== lines)
    fail('a run of 20000 lines ended "' + many.status + '" and showed ' + many.printed.length + ' characters of ' + lines.length);

  // A mistake in the program is the program's: the run says so in its
  // output and ends with the playground's exit code, not as a failure of
  // the page.
  await first.locator('textarea.run-text').fill('Print 1 +\n');
  const mistaken = await run(first);
  if (mistaken.state !== 'done' || mistaken.errors === '' || !/exit code [1-9]/.test(mistaken.status))
    fail('a program with a mistake ended "' + mistaken.status + '" (' + mistaken.state + ') and printed errors "' + mistaken.errors + '"');

  // A program that runs out of memory stops with the playground's message,
  // and the page goes on.
  await first.locator('textarea.run-text').fill('Dim s As String = "x"\nDo\n  s = s + s\nLoop\n');
  const exhausted = await run(first);
  if (exhausted.state !== 'done' || !exhausted.errors.includes('run-time error: not enough memory for a String of ') ||
      !/exit code [1-9]/.test(exhausted.status))
    fail('a program that runs out of memory ended "' + exhausted.status + '" (' + exhausted.state + ') and printed errors "' + exhausted.errors + '"');
  expectShown(await run(examples.nth(count - 1)), 'the last example after a run out of memory');

  if (times.length > 0) {
    const later = times.slice(1).sort((a, b) => a.ms - b.ms), longest = later[later.length - 1];
    console.log('measured from a click to the output: first run ' + times[0].ms + ' ms, later runs ' +
      (later.length ? later[Math.floor(later.length / 2)].ms + ' ms (median), the longest ' + longest.ms +
        ' ms (under "' + longest.heading + '")' : 'none'));
  }
} finally {
  await context.close();
}
console.log(findings.length === 0 ? 'the page runs every example' : findings.length + ' findings');
process.exit(findings.length === 0 ? 0 : 1);
