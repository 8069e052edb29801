// Records, before any script of the page runs, when the first picture reaches a canvas on the
// page (a 2D canvas's put or draw, or a WebGL draw), and every wasm memory the page instantiates.
export function instrument() {
  window.firstDrawnAt = null;
  window.wasmMemories = [];
  const mark = function () {
    if (window.firstDrawnAt === null && this.canvas?.isConnected) window.firstDrawnAt = performance.now();
  };
  for (const name of ["putImageData", "drawImage"]) {
    const original = CanvasRenderingContext2D.prototype[name];
    CanvasRenderingContext2D.prototype[name] = function (...args) { mark.call(this); return original.apply(this, args); };
  }
  if (typeof WebGL2RenderingContext === "function") {
    const original = WebGL2RenderingContext.prototype.drawArrays;
    WebGL2RenderingContext.prototype.drawArrays = function (...args) { mark.call(this); return original.apply(this, args); };
  }
  const keep = (result) => {
    const exports = (result.instance || result).exports;
    for (const value of Object.values(exports)) if (value instanceof WebAssembly.Memory) window.wasmMemories.push(value);
    return result;
  };
  for (const name of ["instantiate", "instantiateStreaming"]) {
    const original = WebAssembly[name];
    WebAssembly[name] = (...args) => original.apply(WebAssembly, args).then(keep);
  }
}
