// The pixel ratio the module sizes its drawing buffer by. SDL makes the canvas's buffer its
// CSS size times this ratio and maps mouse and touch positions through the same sizes, so
// the page only decides the ratio: the screen's own, capped by the page
// (Module.canvasPixelRatio) so a very dense or very large screen does not cost more pixels
// than a phone's GPU fills at frame rate.
mergeInto(LibraryManager.library, {
  emscripten_get_device_pixel_ratio__sig: 'd',
  emscripten_get_device_pixel_ratio: function() {
    if (Module['canvasPixelRatio']) return Module['canvasPixelRatio']();
    return (typeof devicePixelRatio == 'number' && devicePixelRatio) || 1.0;
  },
});
