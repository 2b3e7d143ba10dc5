// The loader's own SHA-256, which checks every file where the browser gives none (a page that
// is not a secure context): the standard's vectors, every length around a block's end, and a
// file of several slices, against node's.
'use strict';
const { describe, it } = require('node:test');
const assert = require('node:assert/strict');
const crypto = require('node:crypto');
const fs = require('node:fs');
const path = require('node:path');
const vm = require('node:vm');

// loader.js as the page runs it, without a browser around it.
function loader() {
  const window = { setTimeout, addEventListener() {} };
  window.self = window.window = window;
  vm.runInNewContext(fs.readFileSync(path.join(__dirname, '../page/loader.js'), 'utf8'), window);
  return window.SkyrunLoader;
}

describe("the loader's SHA-256", () => {
  const { sha256 } = loader();
  const node = (b) => crypto.createHash('sha256').update(b).digest('hex');

  it('gives the known digests', async () => {
    const vectors = [
      ['', 'e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855'],
      ['abc', 'ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad'],
      ['abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq',
       '248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1'],
      ['a'.repeat(1000000), 'cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0'],
    ];
    for (const [text, want] of vectors) assert.equal(await sha256(new Uint8Array(Buffer.from(text))), want, `"${text.slice(0, 20)}"`);
  });

  it("agrees with node's at every length around a block's end and across slices", async () => {
    const bytes = new Uint8Array(crypto.randomBytes(3 * 1048576 + 77));
    const lengths = [1, 55, 56, 57, 63, 64, 65, 119, 120, 128, 1048575, 1048576, 1048577, bytes.length];
    for (const n of lengths) assert.equal(await sha256(bytes.subarray(0, n)), node(bytes.subarray(0, n)), `${n} bytes`);
  });
});
