// Gradients that repeat and reflect past their ends look in Chromium as on the desktop: Canvas 2D
// only pads, so the page lays their periods out itself. The browser build plays a small fixture
// library (tests/fixtures/content/gradient_spreads), put into its files before it starts.
import assert from "node:assert/strict";
import { describe, it } from "node:test";
import { compareWithDesktop } from "./lib/fixture.mjs";
import { servedBuildAndBrowser } from "./lib/setup.mjs";

describe("gradient spreads in Chromium", () => {
  const env = servedBuildAndBrowser();

  it("repeat and reflect as the desktop draws them", { timeout: 60000 }, async () => {
    const { match, faults } = await compareWithDesktop(env, {
      name: "gradient_spreads", files: ["library.json", "art/spreads.svg"], size: { width: 320, height: 160 },
      tick: 3, label: "gradient-spreads",
    });
    assert.ok(match.ok, match.message);
    assert.deepEqual(faults, []);
  });
});
