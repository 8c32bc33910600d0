// Sound and the pop-up numbers in a phone's browser, on a 390 x 844 screen at three device
// pixels a CSS pixel: a pop-up number over the farm stands out from what is behind it, a
// cell planted by touch plays its sound over the music, and the pause overlay's music
// switch silences the page's mixer (as sound off does too) and outlives a reload; a hidden
// page holds its sound.
// BEEYARD_SHOTS=FOLDER keeps the screenshots (popup.png, pause.png) there.
import assert from 'node:assert/strict';
import {writeFileSync} from 'node:fs';
import path from 'node:path';

import {elementAt, Fingers, frameStats, kPhone, loadGame, report, waitForReport, waitFrames, walkToTheShop} from '../../web/harness.mjs';
import {BrowserSuite} from './suite.mjs';

const suite = await BrowserSuite.open();
const {page, problems} = suite;
const check = suite.check.bind(suite);
const url = suite.phone.url + '?dt=0.0333333';
const kScale = 3;
const kRows = 'Canvas/PauseOverlay/Panel/Rows/';
const [x, y, reach] = [kPhone.width / 2, kPhone.height / 2, kPhone.width / 3];

function keep(name, png) {
  if (process.env.BEEYARD_SHOTS) writeFileSync(path.join(process.env.BEEYARD_SHOTS, name), png);
}

// Waits for `count` more frame callbacks, which go on while the game is paused.
async function waitSteps(count) {
  const start = (await frameStats(page)).frames;
  await page.waitForFunction(
      ([from, n]) => JSON.parse(Module.ccall('beeyard_frame_stats', 'string', ['number'], [0])).frames >= from + n,
      [start, count], {timeout: 60000, polling: 50});
}

async function tap(fingers, object) {
  const [bx, by] = await elementAt(page, object);
  await fingers.press(0, bx, by);
  await waitSteps(1);
  await fingers.lift(0);
  await waitSteps(2);
}

// What the page's mixer puts out next, mixed ahead of the sound clock: the loudest sample
// of the last tenth of a second after `seconds` (the music's fade is a quarter second).
const loudestAfter = (seconds) => page.evaluate((s) => {
  const rate = BeeyardAudio.context.sampleRate, out = new Float32Array(Math.round(s * rate));
  BeeyardAudio.mix(out);
  return out.subarray(out.length - rate / 10).reduce((m, v) => Math.max(m, Math.abs(v)), 0);
}, seconds);

// WCAG's relative luminance of an sRGB pixel, and the contrast ratio of two.
const luminance = (p) => {
  const [r, g, b] = p.map((c) => (c / 255 <= 0.04045 ? c / 255 / 12.92 : ((c / 255 + 0.055) / 1.055) ** 2.4));
  return 0.2126 * r + 0.7152 * g + 0.0722 * b;
};
const ratio = (a, b) => (Math.max(a, b) + 0.05) / (Math.min(a, b) + 0.05);
const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)] ?? 0;

// The same measure as the window's test: text pixels (the text's colour), outline pixels
// (the outline's colour within `reach` of the text) and the scene in a ring past the outline.
function popupContrast({width, height, data}, textColour, outlineColour, reach) {
  const near = (i, c) => Math.max(...[0, 1, 2].map((k) => Math.abs(data[i + k] - c[k]))) <= 30;
  const ringFrom = reach + 3, ringTo = 2 * reach + 4, far = 1 << 20;
  let distance = new Int32Array(width * height).fill(far);
  for (let p = 0; p < width * height; p++) if (near(4 * p, textColour)) distance[p] = 0;
  for (let step = 1; step <= ringTo; step++) {
    const grown = distance.slice();
    for (let py = 0; py < height; py++) {
      for (let px = 0; px < width; px++) {
        if (distance[py * width + px] !== far) continue;
        for (let dy = -1; dy <= 1; dy++) {
          for (let dx = -1; dx <= 1; dx++) {
            const nx = px + dx, ny = py + dy;
            if (nx >= 0 && ny >= 0 && nx < width && ny < height && distance[ny * width + nx] === step - 1) {
              grown[py * width + px] = step;
            }
          }
        }
      }
    }
    distance = grown;
  }
  const text = [], outline = [], scene = [];
  for (let p = 0; p < width * height; p++) {
    const l = luminance([data[4 * p], data[4 * p + 1], data[4 * p + 2]]), d = distance[p];
    if (d === 0) text.push(l);
    if (d > 0 && d <= reach + 1 && near(4 * p, outlineColour)) outline.push(l);
    if (d >= ringFrom && d <= ringTo) scene.push(l);
  }
  const textL = median(text), outlineL = median(outline), darker = Math.min(textL, outlineL);
  return {
    pixels: {text: text.length, outline: outline.length, scene: scene.length},
    darkerOnScene: ratio(darker, median(scene)),
    eitherOnAnyScene: Math.min(...scene.map((l) => Math.max(ratio(textL, l), ratio(outlineL, l)))),
    textOnOutline: ratio(textL, outlineL),
  };
}

// The screenshot's pixels in a box around a point of the canvas (screen pixels from its
// bottom left), decoded by the page.
const pixelsAround = (png, at, half) => page.evaluate(async ([b64, at, half, scale]) => {
  const bitmap = await createImageBitmap(await (await fetch(`data:image/png;base64,${b64}`)).blob());
  const canvas = document.getElementById('canvas'), box = canvas.getBoundingClientRect();
  const cx = (box.left + at[0] * box.width / canvas.width) * scale;
  const cy = (box.top + (canvas.height - at[1]) * box.height / canvas.height) * scale;
  const x0 = Math.max(0, Math.round(cx - half[0])), y0 = Math.max(0, Math.round(cy - half[1]));
  const w = Math.min(bitmap.width - x0, Math.round(2 * half[0])), h = Math.min(bitmap.height - y0, Math.round(2 * half[1]));
  const context = new OffscreenCanvas(bitmap.width, bitmap.height).getContext('2d');
  context.drawImage(bitmap, 0, 0);
  return {width: w, height: h, data: Array.from(context.getImageData(x0, y0, w, h).data)};
}, [png.toString('base64'), at, half, kScale]);

const cdp = await page.context().newCDPSession(page);
// The page as the phone's screen shows it, at three device pixels a CSS pixel (the game
// draws at two at most; the browser scales that up).
const screenshot = async () => Buffer.from((await cdp.send('Page.captureScreenshot', {format: 'png'})).data, 'base64');

try {
  await cdp.send('Emulation.setDeviceMetricsOverride',
                 {width: kPhone.width, height: kPhone.height, deviceScaleFactor: kScale, mobile: true});
  await loadGame(page, url);
  await waitFrames(page, 3);
  const fingers = await Fingers.on(page);

  await check('a pop-up number stands at least 3:1 from the farm behind it', async () => {
    // Up the path and right to the bee shop's stand; a bee bought pops "-10" over the player.
    await walkToTheShop(page, fingers);
    await tap(fingers, 'Canvas/HUD/BuyButton');
    await waitForReport(page, (r) => r.feel.popups.length === 1);
    const png = await screenshot();
    const {popups} = (await report(page)).feel;
    keep('popup.png', png);
    assert.equal(popups.length, 1, 'still showing');
    assert.equal(popups[0].text, '-10');
    // The label is 220 x 48 canvas units; it rises 50 over its life, so the box reaches below.
    const units = kScale * Math.min(kPhone.width / 540, kPhone.height / 960);  // screenshot pixels a canvas unit
    const c = popupContrast(await pixelsAround(png, popups[0].at, [130 * units, 70 * units]), [255, 168, 153],
                            [28, 26, 18], Math.ceil(3.4 * units));
    console.log(`  pop-up contrast: ${JSON.stringify(c)}`);
    assert.ok(c.pixels.text > 300 && c.pixels.outline > 300 && c.pixels.scene > 2000, JSON.stringify(c.pixels));
    assert.ok(c.darkerOnScene >= 3, `darker of text and outline on the scene ${c.darkerOnScene}`);
    assert.ok(c.eitherOnAnyScene >= 3, `the better of text and outline on some scene pixel ${c.eitherOnAnyScene}`);
    assert.ok(c.textOnOutline >= 3, `text on outline ${c.textOnOutline}`);
  });

  await check('a cell planted by touch plays its sound, over the music', async () => {
    await page.waitForFunction(() => Module.savesInFlight() === 0);
    await loadGame(page, url);  // back where the player starts
    await waitFrames(page, 3);
    await fingers.press(0, x, y);
    await fingers.move(0, x - reach, y);
    await waitForReport(page, (r) => r.player.currentGarden === 'Garden_1');
    await fingers.lift(0);
    await waitForReport(page, (r) => r.hud.buttons.plant);
    const before = (await report(page)).sound.played.Plant;
    await tap(fingers, 'Canvas/HUD/Plant_1_Button');
    await waitForReport(page, (r) => r.player.isWorking);
    await fingers.press(0, x, y);
    await fingers.move(0, x, y - reach);
    await waitForReport(page, (r) => r.garden.Garden_1.planted >= 3);
    await fingers.lift(0);
    await waitFrames(page, 2);
    const r = await report(page);
    assert.equal(r.sound.played.Plant - before, r.garden.Garden_1.planted);
    assert.equal(r.sound.music_playing, true);
    assert.equal(await page.evaluate(() => BeeyardAudio.context.state), 'running');
  });

  await check('the music switch silences the mixer and outlives a reload; sound off silences the music too', async () => {
    await tap(fingers, 'Canvas/PauseButton');
    await waitForReport(page, (r) => r.pause.paused);
    assert.ok(await loudestAfter(0.5) > 0.005, 'the music plays under the overlay');
    keep('pause.png', await screenshot());
    await tap(fingers, kRows + 'Music');
    let r = await report(page);
    assert.deepEqual([r.settings.music, r.settings.sound, r.sound.music_playing], [false, true, false]);
    assert.equal(await loudestAfter(0.5), 0, 'music off: silence');
    await tap(fingers, kRows + 'Music');
    assert.ok(await loudestAfter(0.5) > 0.005, 'music on again');
    await tap(fingers, kRows + 'Sound');
    r = await report(page);
    assert.deepEqual([r.settings.music, r.settings.sound, r.sound.music_playing], [true, false, false]);
    assert.equal(await loudestAfter(0.5), 0, 'sound off: silence');
    await tap(fingers, kRows + 'Sound');
    await tap(fingers, kRows + 'Music');
    await page.waitForFunction(() => Module.savesInFlight() === 0);
    await loadGame(page, url);
    await waitFrames(page, 3);
    r = await report(page);
    assert.deepEqual([r.settings.music, r.settings.sound], [false, true]);
  });

  await check('a hidden page holds its sound, and plays on when shown again', async () => {
    const stateWhen = (hidden) => page.evaluate(async (h) => {
      Object.defineProperty(document, 'hidden', {configurable: true, get: () => h});
      document.dispatchEvent(new Event('visibilitychange'));
      await new Promise((resolve) => setTimeout(resolve, 300));
      return BeeyardAudio.context.state;
    }, hidden);
    await fingers.press(0, x, y);  // the reload's sound starts at a touch
    await fingers.lift(0);
    await page.waitForFunction(() => BeeyardAudio.context && BeeyardAudio.context.state === 'running');
    assert.equal(await stateWhen(true), 'suspended');
    assert.equal(await stateWhen(false), 'running');
  });

  assert.deepEqual(problems, []);
} finally {
  await suite.finish();
}
