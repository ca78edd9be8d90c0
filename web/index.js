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
    var touched = false;
    link.addEventListener('pointerdown', function(e) { touched = e.pointerType !== 'mouse'; });
    link.addEventListener('click', function(e) {
      if (!touched || img.getAttribute('src') === loop) return;
      e.preventDefault();
      play();
    });
  });
})();
