// The index's pictures: each shows a still until it is pointed at (or, on a
// touch screen, tapped once: the second tap follows the link), then plays
// the program's loop.
(function() {
  'use strict';
  document.querySelectorAll('img.preview').forEach(function(img) {
    var still = img.getAttribute('src'), loop = img.dataset.loop;
    var link = img.closest('a');
    function play() { if (img.getAttribute('src') !== loop) img.src = loop; }
    function stop() { img.src = still; }
    link.addEventListener('mouseenter', play);
    link.addEventListener('focus', play);
    link.addEventListener('mouseleave', stop);
    link.addEventListener('blur', stop);
    // A touch focuses the link before its click: the first tap is told
    // apart by a flag of its own.
    var touched = false, tapped = false;
    link.addEventListener('pointerdown', function(e) { touched = e.pointerType !== 'mouse'; });
    link.addEventListener('blur', function() { tapped = false; });
    link.addEventListener('click', function(e) {
      if (!touched || tapped) return;
      e.preventDefault();
      tapped = true;
      play();
    });
  });
})();
