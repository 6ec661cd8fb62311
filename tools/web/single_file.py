"""Writes the engine part of the single-file page: the files package's loader
and the site's vexmoor.js (one script), its wasm and the packed files (every
file, the sounds included) inside the page, and the notices of everything in
it (tools/web/licences.py).

Binary data goes into <script type="application/octet-stream"> elements as
7 bits per character (base64 carries 6): the page stays within 4.5 MB.
Characters that the HTML parser would change or that could end the element
(NUL, CR, '<') are written as U+0100 + value, two bytes in UTF-8; each blob's
values are shifted so that as few as possible fall on them.
Usage: single_file.py LOADER_JS VEXMOOR_JS WASM DATA LICENCES > engine.html"""
import gzip
import html
import sys

UNSAFE = {0x00, 0x0D, 0x3C}


def seven_bit_values(data):
    """The bytes as 7-bit values, the last one padded with zeros."""
    out = []
    for at in range(0, len(data), 7):
        chunk = data[at:at + 7]
        bits = len(chunk) * 8
        groups = (bits + 6) // 7
        value = int.from_bytes(chunk, "big") << (groups * 7 - bits)
        out.extend((value >> (7 * (groups - 1 - i))) & 0x7F for i in range(groups))
    return out


def seven_bit_text(data):
    """(text, shift): each value v written as (v + shift) % 128, the shift
    chosen so that the fewest values fall on the two-byte characters."""
    values = seven_bit_values(data)
    counts = [0] * 128
    for v in values:
        counts[v] += 1
    shift = min(range(128), key=lambda k: sum(counts[(u - k) % 128] for u in UNSAFE))
    symbols = [chr(0x100 + s) if s in UNSAFE else chr(s) for s in ((v + shift) % 128 for v in range(128))]
    return "".join(symbols[v] for v in values), shift


def packed(name, data, compressed):
    text, shift = seven_bit_text(gzip.compress(data, 9, mtime=0) if compressed else data)
    return (f'<script id="packed-{name}" type="application/octet-stream" data-shift="{shift}"'
            f'{" data-gzip" if compressed else ""}>' + text + "</script>")


def main():
    loader_path, js_path, wasm_path, data_path, licence_path = sys.argv[1:6]
    # The loader asks for the package when it runs: after the unpacking.
    engine = open(loader_path, "rb").read() + b"\n" + open(js_path, "rb").read()
    licence = open(licence_path, encoding="utf-8").read()
    parts = ['<template id="licences">' + html.escape(licence) + "</template>",
             # The engine and its wasm compress well; the packed files (MP3
             # and PNG) do not.
             packed("engine", engine, True),
             packed("wasm", open(wasm_path, "rb").read(), True),
             packed("files", open(data_path, "rb").read(), False)]
    parts.append("""<script>
// The engine, its wasm and the packed files from the page itself: nothing
// to fetch. The engine runs once they are unpacked.
(function() {
  function unpack(id) {
    var element = document.getElementById(id);
    var text = element.textContent, shift = +element.dataset.shift;
    var out = new Uint8Array(Math.floor(text.length * 7 / 8)), acc = 0, bits = 0, o = 0;
    for (var i = 0; i < text.length; ++i) {
      var c = text.charCodeAt(i);
      acc = (acc << 7) | (((c >= 0x100 ? c - 0x100 : c) - shift) & 0x7F);
      bits += 7;
      if (bits >= 8) {
        bits -= 8;
        out[o++] = (acc >> bits) & 0xFF;
        acc &= (1 << bits) - 1;
      }
    }
    element.textContent = '';
    if (!('gzip' in element.dataset)) return Promise.resolve(out);
    if (typeof DecompressionStream !== 'function') {
      return Promise.reject(new Error('this browser cannot unpack the single-file page (no DecompressionStream)'));
    }
    var stream = new Blob([out]).stream().pipeThrough(new DecompressionStream('gzip'));
    return new Response(stream).arrayBuffer().then(function(b) { return new Uint8Array(b); });
  }
  var files = null;
  Promise.all([unpack('packed-engine'), unpack('packed-wasm'), unpack('packed-files')]).then(function(r) {
    Module.wasmBinary = r[1];
    files = r[2].buffer;
    Module.getPreloadedPackage = function() { return files; };
    var engine = document.createElement('script');
    engine.textContent = new TextDecoder().decode(r[0]);
    document.body.appendChild(engine);
  }).catch(function(err) {
    if (Module.onAbort) Module.onAbort(String(err && err.message || err));
  });
})();
</script>""")
    sys.stdout.write("\n".join(parts))


main()
