// The picture viewer of the modern gallery pages. Without this script every thumbnail
// still links to its enlarged picture; with it the picture opens over the page, with
// its texts, arrow keys, swipes and Escape, and the address names the picture shown.
(function () {
  'use strict';
  // The rest of the style sheet comes without holding the first paint back and is
  // switched on once it has arrived (a handler in the page would cost a compile at load
  // and is refused where a site forbids inline script).
  var sheet = document.querySelector('link[href="gallery.css"][media="print"]');
  if (sheet) {
    var useSheet = function () { sheet.media = 'all'; };
    if (sheet.sheet) useSheet();
    else sheet.addEventListener('load', useSheet);
  }
  var viewer = document.getElementById('viewer');
  var grid = document.querySelector('.grid');
  if (!viewer || !grid) return;
  var root = document.documentElement;
  // Set up on first use: loading the page does no more than listen.
  var links = null;
  var picture, source, heading, description, details, counter, closeButton, previous, next;
  var current = -1;
  var opener = null;
  var touch = null;

  function tile(i) { return links[i].parentNode; }

  // The page's own nodes, copied: the texts stay text, whatever they hold.
  function copy(target, from) {
    while (target.firstChild) target.removeChild(target.firstChild);
    if (from) for (var n = from.firstChild; n; n = n.nextSibling) target.appendChild(n.cloneNode(true));
    target.hidden = !from;
  }

  function address(id) {
    try {
      history.replaceState(null, '', id ? '#' + id : location.pathname + location.search);
    } catch (e) { /* some browsers refuse it for pages opened from disk */ }
  }

  function preload(i) {
    var link = links[(i + links.length) % links.length];
    var image = new Image();
    image.src = link.getAttribute('href');
  }

  function show(i) {
    current = (i + links.length) % links.length;
    var link = links[current];
    var item = tile(current);
    var thumb = link.querySelector('img');
    var title = item.querySelector('.title');
    source.setAttribute('srcset', link.getAttribute('data-webp'));
    picture.setAttribute('src', link.getAttribute('href'));
    picture.setAttribute('width', link.getAttribute('data-width'));
    picture.setAttribute('height', link.getAttribute('data-height'));
    picture.setAttribute('alt', thumb.getAttribute('alt'));
    heading.textContent = title ? title.textContent : thumb.getAttribute('alt');
    copy(description, item.querySelector('.description'));
    copy(details, item.querySelector('.details'));
    counter.textContent = (current + 1) + ' / ' + links.length;
    address(item.id);
    if (links.length > 1) { preload(current + 1); preload(current - 1); }
  }

  // While the viewer is open the page behind it is out of reach, for screen readers too.
  function setPageInert(inert) {
    Array.prototype.forEach.call(document.body.children, function (child) {
      if (child !== viewer && child.tagName !== 'SCRIPT') child.inert = inert;
    });
  }

  function open(i) {
    if (viewer.hidden) {
      opener = document.activeElement;
      viewer.hidden = false;
      root.classList.add('viewing');
      setPageInert(true);
    }
    show(i);
    closeButton.focus();
  }

  function close() {
    if (viewer.hidden) return;
    var back = opener && opener !== document.body && document.contains(opener) ? opener : links[current];
    viewer.hidden = true;
    root.classList.remove('viewing');
    setPageInert(false);
    address('');
    current = -1;
    opener = null;
    back.focus();
  }

  function fromAddress() {
    setUp();
    var id = decodeURIComponent(location.hash.slice(1));
    for (var i = 0; i < links.length; ++i)
      if (tile(i).id === id) { if (i !== current) open(i); return; }
    close();
  }

  function setUp() {
    if (links) return;
    links = Array.prototype.slice.call(grid.querySelectorAll('a.pic'));
    picture = viewer.querySelector('img');
    source = viewer.querySelector('source');
    heading = viewer.querySelector('h2');
    description = viewer.querySelector('.description');
    details = viewer.querySelector('.details');
    counter = viewer.querySelector('.counter');
    closeButton = viewer.querySelector('.close');
    previous = viewer.querySelector('.prev');
    next = viewer.querySelector('.next');
    closeButton.addEventListener('click', close);
    previous.addEventListener('click', function () { show(current - 1); });
    next.addEventListener('click', function () { show(current + 1); });
    previous.hidden = next.hidden = links.length < 2;
    viewer.addEventListener('click', function (event) { if (event.target === viewer) close(); });

    document.addEventListener('keydown', function (event) {
      if (viewer.hidden || event.altKey || event.ctrlKey || event.metaKey) return;
      var rtl = getComputedStyle(root).direction === 'rtl';
      if (event.key === 'Escape') { event.preventDefault(); close(); }
      else if (event.key === 'ArrowRight' && links.length > 1) { event.preventDefault(); show(current + (rtl ? -1 : 1)); }
      else if (event.key === 'ArrowLeft' && links.length > 1) { event.preventDefault(); show(current + (rtl ? 1 : -1)); }
      else if (event.key === 'Tab') {
        // Focus stays in the viewer while it is open.
        var stops = [closeButton, previous, next].filter(function (b) { return !b.hidden; });
        var at = stops.indexOf(document.activeElement);
        event.preventDefault();
        stops[(at + (event.shiftKey ? stops.length - 1 : 1)) % stops.length].focus();
      }
    });

    viewer.addEventListener('touchstart', function (event) {
      touch = event.touches.length === 1 ? { x: event.touches[0].clientX, y: event.touches[0].clientY } : null;
    }, { passive: true });
    viewer.addEventListener('touchend', function (event) {
      if (!touch || links.length < 2) return;
      var dx = event.changedTouches[0].clientX - touch.x;
      var dy = event.changedTouches[0].clientY - touch.y;
      touch = null;
      if (Math.abs(dx) > 50 && Math.abs(dx) > 1.5 * Math.abs(dy)) show(current + (dx < 0 ? 1 : -1));
    });
  }

  grid.addEventListener('click', function (event) {
    var link = event.target.closest('a.pic');
    if (!link || event.button !== 0 || event.ctrlKey || event.metaKey || event.shiftKey || event.altKey) return;
    setUp();
    event.preventDefault();
    open(links.indexOf(link));
  });
  window.addEventListener('hashchange', fromAddress);
  if (location.hash.length > 1) fromAddress();
})();
