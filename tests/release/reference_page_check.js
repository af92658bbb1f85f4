// Measures the reference page as the window shows it, once it has loaded,
// and reports one line per finding: "fail ..." for what a reader would see go
// wrong, "measured ..." for what was looked at. The report goes to the page
// that frames this one (which sets the window's width), else into the page.
// In the address, "?whole": every picture must also show whole, unscrolled;
// "?lines": every line of code must fit its box, unscrolled.
window.addEventListener('load', function () {
  var lines = [];
  var wantWhole = location.search.indexOf('whole') >= 0;
  var wantLines = location.search.indexOf('lines') >= 0;
  var viewport = document.documentElement.clientWidth;
  function fail(what) { lines.push('fail ' + what); }
  function px(value) { return parseFloat(value) || 0; }
  function scrolls(style) { return style.overflowX === 'auto' || style.overflowX === 'scroll'; }
  // The element's first words (a heading's declaration) and the heading it
  // comes under.
  function words(element) {
    if (element.tagName === 'H4' && element.querySelector('code')) element = element.querySelector('code');
    return (element.textContent || element.alt || '').replace(/\s+/g, ' ').trim();
  }
  function describe(element) {
    var text = '"' + words(element).slice(0, 50) + '"';
    for (var at = element; at && at.tagName !== 'MAIN'; at = at.previousElementSibling || at.parentElement)
      if (at !== element && /^H[1-4]$/.test(at.tagName)) return text + ' under "' + words(at).slice(0, 70) + '"';
    return text;
  }

  // A box that holds something: it lies within the window, and what it holds
  // fits it, or it scrolls with a scroll bar that shows. True if it scrolls.
  function checkBox(box, what) {
    var style = getComputedStyle(box), r = box.getBoundingClientRect();
    if (r.left < -0.5 || r.right > viewport + 0.5)
      fail(what + ' ' + describe(box) + ' lies outside the window (' + Math.round(r.left) + ' to ' + Math.round(r.right) + ' px of ' + viewport + ')');
    if (box.scrollWidth <= box.clientWidth) return false;
    var bar = box.offsetHeight - box.clientHeight - px(style.borderTopWidth) - px(style.borderBottomWidth);
    if (!scrolls(style))
      fail(what + ' ' + describe(box) + ' is ' + box.scrollWidth + ' px wide in a box of ' + box.clientWidth + ' px that does not scroll (overflow-x ' + style.overflowX + '): the rest is cut off');
    else if (bar <= 0)
      fail(what + ' ' + describe(box) + ' scrolls without a scroll bar that shows');
    return true;
  }

  // Nothing makes the page itself wider than the window; the first few
  // elements that do are named.
  if (document.documentElement.scrollWidth > viewport + 0.5) {
    fail('the page is ' + document.documentElement.scrollWidth + ' px wide in a window of ' + viewport + ' px');
    var all = document.body.querySelectorAll('*'), named = 0;
    for (var e = 0; e < all.length && named < 3; ++e) {
      var r = all[e].getBoundingClientRect(), held = false;
      for (var up = all[e].parentElement; up && up !== document.body; up = up.parentElement)
        if (getComputedStyle(up).overflowX !== 'visible') held = true;
      if (!held && r.right > viewport + 0.5 && all[e].children.length === 0) {
        fail('  ' + all[e].tagName.toLowerCase() + ' ' + describe(all[e]) + ' reaches ' + Math.round(r.right) + ' px');
        ++named;
      }
    }
  }

  var blocks = document.querySelectorAll('main pre'), scrolling = 0, widest = 0;
  for (var i = 0; i < blocks.length; ++i) {
    widest = Math.max(widest, blocks[i].scrollWidth);
    if (!checkBox(blocks[i], 'code block')) continue;
    ++scrolling;
    if (wantLines) fail('code block ' + describe(blocks[i]) + ' has a line ' + blocks[i].scrollWidth + ' px wide in a box of ' + blocks[i].clientWidth + ' px');
  }
  lines.push('measured ' + blocks.length + ' code blocks: ' + scrolling + ' scroll, the widest text ' + widest + ' px');

  // The page is one file: it fetches nothing.
  var fetched = document.querySelectorAll('link[href], script[src], img:not([src^="data:"])');
  for (var f = 0; f < fetched.length; ++f)
    fail('the page fetches ' + (fetched[f].getAttribute('href') || fetched[f].getAttribute('src')).slice(0, 80));

  var images = document.querySelectorAll('main img'), sizes = [];
  for (var j = 0; j < images.length; ++j) {
    var img = images[j], drawn = img.getBoundingClientRect();
    if (!img.complete || img.naturalWidth === 0) {
      fail('picture ' + describe(img) + ' did not load');
      continue;
    }
    if (drawn.width + 0.5 < img.naturalWidth || drawn.height + 0.5 < img.naturalHeight)
      fail('picture ' + describe(img) + ' drawn ' + Math.round(drawn.width) + ' x ' + Math.round(drawn.height) + ' px, smaller than its ' + img.naturalWidth + ' x ' + img.naturalHeight);
    var scrolled = checkBox(img.parentElement, 'picture');
    if (scrolled && wantWhole) fail('picture ' + describe(img) + ' does not show whole: its box is ' + img.parentElement.clientWidth + ' px');
    sizes.push(img.naturalWidth + (Math.round(drawn.width) !== img.naturalWidth ? '/' + Math.round(drawn.width) : '') + (scrolled ? ' (scrolls)' : ''));
  }
  lines.push('measured ' + images.length + ' pictures, their widths: ' + sizes.join(', '));

  var tables = document.querySelectorAll('main table'), tablesScrolling = 0;
  for (var k = 0; k < tables.length; ++k)
    if (checkBox(tables[k].parentElement, 'table')) ++tablesScrolling;
  lines.push('measured ' + tables.length + ' tables: ' + tablesScrolling + ' scroll');

  // Every entry heading has an anchor named after its method, used once, and
  // the contents a link to it.
  var headings = document.querySelectorAll('main h4'), seen = {}, copied = [];
  var contents = document.getElementById('contents');
  for (var h = 0; h < headings.length; ++h) {
    var heading = headings[h], code = heading.querySelector('code');
    var name = code ? code.textContent.trim().match(/^[A-Za-z0-9_]+/) : null;
    var id = heading.id;
    if (!name) {
      fail('heading ' + describe(heading) + ' names no method');
      continue;
    }
    if (!id || (id !== name[0] && id.indexOf(name[0] + '-') !== 0))
      fail('heading ' + describe(heading) + ' has the anchor "' + id + '", not one named after ' + name[0]);
    if (seen[id]) fail('the anchor "' + id + '" is used twice');
    seen[id] = true;
    if (!contents || !contents.querySelector('a[href="#' + id + '"]'))
      fail('the contents list has no link to ' + describe(heading));
    // The whole heading selected copies the declaration alone.
    var range = document.createRange(), selection = window.getSelection();
    range.selectNodeContents(heading);
    selection.removeAllRanges();
    selection.addRange(range);
    var selected = selection.toString().replace(/\s+/g, ' ').trim();
    if (selected !== code.textContent.replace(/\s+/g, ' ').trim()) copied.push('"' + selected.slice(0, 90) + '"');
  }
  window.getSelection().removeAllRanges();
  if (copied.length)
    fail(copied.length + ' headings copy more than the declaration, the first as ' + copied[0]);
  // And every link within the page leads somewhere.
  var links = document.querySelectorAll('a[href^="#"]');
  for (var l = 0; l < links.length; ++l) {
    var target = links[l].getAttribute('href').slice(1);
    if (!document.getElementById(target)) fail('the link ' + describe(links[l]) + ' leads to no "#' + target + '"');
  }

  // Links look like links: underlined, in a colour apart from the text.
  var text = getComputedStyle(document.body).color;
  for (var m = 0; m < links.length; ++m) {
    var a = links[m], s = getComputedStyle(a);
    if (a.classList.contains('self') || a.getBoundingClientRect().width === 0) continue;
    if (s.textDecorationLine.indexOf('underline') < 0 || s.color === text) {
      fail('the link ' + describe(a) + ' does not look like one');
      break;
    }
  }

  // Where the contents are part of the page, not a column beside it, the
  // title and the introduction come first.
  var main = document.querySelector('main'), nav = contents.getBoundingClientRect();
  var firstSection = main.querySelector('h2');
  if (getComputedStyle(contents).position !== 'fixed') {
    for (var before = main.firstElementChild; before && before !== contents && before !== firstSection; before = before.nextElementSibling)
      if (before.getBoundingClientRect().bottom > nav.top + 0.5) fail(describe(before) + ' comes after the contents');
    if (firstSection && firstSection.getBoundingClientRect().top < nav.top)
      fail('the contents come after the first section');
  }
  var paragraph = main.querySelector('p:not(.release)');
  lines.push('measured ' + headings.length + ' entry headings; a window of ' + viewport + ' px: text column ' +
             Math.round(main.getBoundingClientRect().width) + ' px, prose ' + Math.round(paragraph.getBoundingClientRect().width) +
             ' px, the contents ' + Math.round(nav.width) + ' x ' + Math.round(nav.height) + ' px, ' +
             getComputedStyle(contents).position);

  var report = '-- page check\n' + lines.join('\n') + '\n-- end\n';
  if (window.parent !== window) {
    window.parent.postMessage(report, '*');
  } else {
    var out = document.createElement('pre');
    out.textContent = report;
    document.body.appendChild(out);
  }
});
