// What editors' SVG draws beyond plain shapes looks in Chromium as on the desktop: a group's
// opacity as one layer, a clip, a mask, a blur, an embedded image, a pattern, dashes, copies through
// <use> and <symbol>, lines of text and rows of runs, filter chains (shadows, a glow, colour matrices, arithmetic). The browser build plays a small fixture library
// (tests/fixtures/content/svg_features).
import assert from "node:assert/strict";
import { describe, it } from "node:test";
import { compareWithDesktop } from "./lib/fixture.mjs";
import { servedBuildAndBrowser } from "./lib/setup.mjs";

describe("SVG features in Chromium", () => {
  const env = servedBuildAndBrowser();

  it("draw as the desktop draws them", { timeout: 60000 }, async () => {
    const { match, faults } = await compareWithDesktop(env, {
      name: "svg_features", files: ["library.json", "art/features.svg"], size: { width: 320, height: 250 },
      tick: 3, label: "svg-features",
    });
    assert.ok(match.ok, match.message);
    assert.deepEqual(faults, []);
  });
});
