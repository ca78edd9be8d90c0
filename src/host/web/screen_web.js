// How the picture reaches the page's canvas (put before the program's own
// script, with window_web.js). Through WebGL where the browser does GL on
// a GPU: the index picture and the palette go up as textures and a shader
// looks each pixel up, so that the program does no palette lookup of its
// own. Else through a 2D context: the program expands the picture to RGBA
// and the page puts it as an ImageData.
// Module.loomCanvasKind picks: '2d', 'webgl' (even where GL is done in
// software), else the choice above; Module.loomCanvas says which is used
// ('webgl2', 'webgl' or '2d').

// Whether the browser's GL is done in software (SwiftShader, llvmpipe, ...),
// or comes with a major performance caveat: there uploading the picture
// and drawing it cost the browser four to fourteen times what putting an
// ImageData does (SwiftShader, bench/web/bench.mjs).
// Asked of a canvas of its own, so that the page's keeps no context it
// does not use.
Module['loomSoftwareGL'] = function() {
  var gl = null;
  try {
    var canvas = document.createElement('canvas');
    gl = canvas.getContext('webgl', {failIfMajorPerformanceCaveat: true});
  } catch (e) {
  }
  if (!gl) return true;
  // Chromium names only "WebKit WebGL" there; Firefox names the renderer
  // and calls the extension deprecated.
  var name = String(gl.getParameter(gl.RENDERER));
  var info = /^WebKit/.test(name) && gl.getExtension('WEBGL_debug_renderer_info');
  if (info) name = String(gl.getParameter(info.UNMASKED_RENDERER_WEBGL));
  var lose = gl.getExtension('WEBGL_lose_context');
  if (lose) lose.loseContext();
  return /swiftshader|llvmpipe|softpipe|software|basic render/i.test(name);
};

// A canvas's WebGL screen of width x height, or null.
Module['loomGLScreen'] = function(canvas, width, height) {
  // The drawing buffer is kept after it is shown: whoever reads the canvas
  // (drawImage, toDataURL) gets the picture on show, not a cleared one.
  var attributes = {
    alpha: false, antialias: false, depth: false, stencil: false, preserveDrawingBuffer: true,
  };
  var gl = null, two = false;
  try {
    gl = canvas.getContext('webgl2', attributes);
    two = !!gl;
    if (!gl) gl = canvas.getContext('webgl', attributes);
  } catch (e) {
    gl = null;
  }
  if (!gl) return null;

  // One triangle over the whole canvas; each fragment reads the texel under
  // it (gl_FragCoord at pixel centres, the rows top down as in memory).
  var vertex = 'attribute vec2 at;\nvoid main() { gl_Position = vec4(at, 0.0, 1.0); }\n';
  var head = 'precision highp float;\nuniform sampler2D picture;\nuniform vec2 size;\n' +
      'vec4 texel() { return texture2D(picture, vec2(gl_FragCoord.x, size.y - gl_FragCoord.y) / size); }\n';
  var lookup = head + 'uniform sampler2D palette;\nvoid main() {\n' +
      '  float i = texel().r * 255.0;\n' +
      '  gl_FragColor = vec4(texture2D(palette, vec2((i + 0.5) / 256.0, 0.5)).rgb, 1.0);\n}\n';
  var plain = head + 'void main() { gl_FragColor = vec4(texel().rgb, 1.0); }\n';

  function shader(type, source) {
    var s = gl.createShader(type);
    gl.shaderSource(s, source);
    gl.compileShader(s);
    return gl.getShaderParameter(s, gl.COMPILE_STATUS) ? s : null;
  }
  function program(fragment) {
    var v = shader(gl.VERTEX_SHADER, vertex), f = shader(gl.FRAGMENT_SHADER, fragment);
    if (!v || !f) return null;
    var p = gl.createProgram();
    gl.attachShader(p, v);
    gl.attachShader(p, f);
    gl.bindAttribLocation(p, 0, 'at');
    gl.linkProgram(p);
    if (!gl.getProgramParameter(p, gl.LINK_STATUS)) return null;
    gl.useProgram(p);
    gl.uniform1i(gl.getUniformLocation(p, 'picture'), 0);
    gl.uniform1i(gl.getUniformLocation(p, 'palette'), 1);
    gl.uniform2f(gl.getUniformLocation(p, 'size'), width, height);
    return p;
  }
  // Nearest texels, no mipmaps: each pixel exactly one texel.
  function texture(unit, format, internal, w, h) {
    var t = gl.createTexture();
    gl.activeTexture(gl.TEXTURE0 + unit);
    gl.bindTexture(gl.TEXTURE_2D, t);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.NEAREST);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.NEAREST);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
    gl.texImage2D(gl.TEXTURE_2D, 0, internal, w, h, 0, format, gl.UNSIGNED_BYTE, null);
    return t;
  }

  var lookupProgram = program(lookup), plainProgram = program(plain);
  if (!lookupProgram || !plainProgram || gl.isContextLost()) return null;
  var one = two ? gl.RED : gl.LUMINANCE;
  var index = texture(0, one, two ? gl.R8 : gl.LUMINANCE, width, height);
  var rgba = null;  // made for the first frame with an overlay
  texture(1, gl.RGBA, gl.RGBA, 256, 1);
  gl.activeTexture(gl.TEXTURE0);
  gl.pixelStorei(gl.UNPACK_ALIGNMENT, 1);
  gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
  gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([-1, -1, 3, -1, -1, 3]), gl.STATIC_DRAW);
  gl.enableVertexAttribArray(0);
  gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 0, 0);
  gl.viewport(0, 0, width, height);

  var screen = {kind: two ? 'webgl2' : 'webgl', lost: false};
  // The program shows its picture again at once (web_screen_lost): a
  // paused one shows nothing new until the watcher does something.
  canvas.addEventListener('webglcontextlost', function() {
    screen.lost = Module['loomScreenLost'] = true;
  });
  // The index picture and the palette (256 RGBA entries) at those
  // addresses; false once the context is gone.
  screen.showIndexed = function(pixels, palette) {
    if (screen.lost) return false;
    gl.activeTexture(gl.TEXTURE1);
    gl.texSubImage2D(gl.TEXTURE_2D, 0, 0, 0, 256, 1, gl.RGBA, gl.UNSIGNED_BYTE,
                     HEAPU8.subarray(palette, palette + 1024));
    gl.activeTexture(gl.TEXTURE0);
    gl.bindTexture(gl.TEXTURE_2D, index);
    gl.texSubImage2D(gl.TEXTURE_2D, 0, 0, 0, width, height, one, gl.UNSIGNED_BYTE,
                     HEAPU8.subarray(pixels, pixels + width * height));
    gl.useProgram(lookupProgram);
    gl.drawArrays(gl.TRIANGLES, 0, 3);
    return true;
  };
  // The picture already expanded to RGBA (with an overlay over it).
  screen.showRGBA = function(pixels) {
    if (screen.lost) return false;
    if (!rgba) rgba = texture(0, gl.RGBA, gl.RGBA, width, height);
    gl.bindTexture(gl.TEXTURE_2D, rgba);
    gl.texSubImage2D(gl.TEXTURE_2D, 0, 0, 0, width, height, gl.RGBA, gl.UNSIGNED_BYTE,
                     HEAPU8.subarray(pixels, pixels + width * height * 4));
    gl.useProgram(plainProgram);
    gl.drawArrays(gl.TRIANGLES, 0, 3);
    return true;
  };
  return screen;
};

// A canvas's 2D screen: the program's RGBA put as an ImageData that is a
// view of its memory, made again when the memory grows (its old buffer is
// then gone).
Module['loom2DScreen'] = function(canvas, width, height) {
  var context = canvas.getContext('2d', {alpha: false});
  if (!context) return null;
  var image = null;
  return {
    kind: '2d',
    showIndexed: function() { return false; },
    showRGBA: function(pixels) {
      if (!image || image.data.buffer != HEAPU8.buffer || image.data.byteOffset != pixels) {
        var bytes = new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4);
        image = new ImageData(bytes, width, height);
      }
      context.putImageData(image, 0, 0);
      return true;
    },
  };
};

// A canvas in place of the page's, as it was (its attributes, its place,
// the focus), for a context of another kind: a canvas keeps the first it
// gave. The page hears of it through Module.onCanvas(canvas).
Module['loomFreshCanvas'] = function() {
  var old = Module['canvas'];
  var canvas = old.cloneNode(false);
  var focused = document.activeElement === old;
  old.replaceWith(canvas);
  if (focused) canvas.focus();
  Module['canvas'] = canvas;
  if (Module['onCanvas']) Module['onCanvas'](canvas);
  return canvas;
};

// The screen for the program's window of width x height; false without a
// canvas. A screen lost (the GPU reset, or taken by the browser) is
// followed by a 2D one on a fresh canvas.
Module['loomOpenScreen'] = function(width, height) {
  var canvas = Module['canvas'];
  if (!canvas || !canvas.getContext) return false;
  canvas.width = width;
  canvas.height = height;
  var want = Module['loomCanvasKind'] || '';
  var gl = want === 'webgl' || (want !== '2d' && !Module['loomSoftwareGL']());
  var screen = gl ? Module['loomGLScreen'](canvas, width, height) : null;
  // A canvas that gave a WebGL context it could not use gives no 2D one.
  if (!screen) screen = Module['loom2DScreen'](canvas, width, height) ||
                        Module['loom2DScreen'](Module['loomFreshCanvas'](), width, height);
  if (!screen) return false;
  Module['loomScreen'] = screen;
  Module['loomCanvas'] = screen.kind;
  Module['loomShow'] = function(indexed, pixels, palette) {
    if (screen && screen.lost) {
      screen = Module['loomScreen'] = Module['loom2DScreen'](Module['loomFreshCanvas'](), width, height);
      Module['loomCanvas'] = screen ? screen.kind : 'none';
    }
    // Nowhere left to show it: the run goes on unseen.
    if (!screen) return !indexed;
    return indexed ? screen.showIndexed(pixels, palette) : screen.showRGBA(pixels);
  };
  return true;
};
