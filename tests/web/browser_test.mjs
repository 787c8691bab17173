// The browser edition played in a real browser: the page served, its first frame, the title
// idle, Enter and "Да", a stretch of level 1's winning run at the clock's pace with the play
// field held to the desktop compositor's picture of the same state, focus loss, Esc and "Да",
// and a level file dropped in and played.
//
//   node browser_test.mjs SITE FIELD_REFERENCE MAP SOURCE_DIR OUT
//
// Screenshots and the figures go to OUT.
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const [site, reference, mapTool, source, out] = process.argv.slice(2).map((p) => path.resolve(p));
const Width = 1280;
const Height = 800;
const Hud = 41;  // the head-up display's panel, whose texts the two typefaces draw apart
const PlayedTicks = 40;

fs.rmSync(out, {recursive: true, force: true});
fs.mkdirSync(out, {recursive: true});
const figures = [];
const failures = [];

function check(ok, what) {
  console.log((ok ? 'ok   ' : 'FAIL ') + what);
  if (!ok) failures.push(what);
}

// ---- the site, served as any static host serves it -----------------------------------------
const types = {'.html': 'text/html; charset=utf-8', '.js': 'text/javascript',
               '.wasm': 'application/wasm', '.ttf': 'font/ttf'};
const server = http.createServer((request, response) => {
  const name = new URL(request.url, 'http://localhost').pathname;
  const file = path.join(site, path.normalize(name === '/' ? '/index.html' : name));
  if (!file.startsWith(site + path.sep)) {
    response.writeHead(403);
    response.end();
    return;
  }
  fs.readFile(file, (error, data) => {
    if (error) {
      response.writeHead(404);
      response.end();
      return;
    }
    // Isolated, so that the page's clock measures a tick in 5 µs steps rather than 100.
    response.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                             'Cross-Origin-Opener-Policy': 'same-origin',
                             'Cross-Origin-Embedder-Policy': 'require-corp'});
    response.end(data);
  });
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const url = `http://127.0.0.1:${server.address().port}/`;

const args = ['--disable-background-networking', '--disable-component-update', '--disable-sync',
              '--no-first-run', '--disable-gpu', `--window-size=${Width},${Height}`,
              '--autoplay-policy=no-user-gesture-required'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
// More of the browser's own flags, for trying things out.
if (process.env.CHROMIUM_FLAGS) args.push(...process.env.CHROMIUM_FLAGS.split(' ').filter(Boolean));
const browser = await puppeteer.launch({executablePath: process.env.CHROMIUM, headless: true, args});

// ---- helpers --------------------------------------------------------------------------
const stat = (page, which) => page.evaluate((w) => Module._delvaro_stat(w), which);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function open(address = url, density = 1) {
  const page = await browser.newPage();
  await page.setViewport({width: Width, height: Height, deviceScaleFactor: density});
  page.on('pageerror', (e) => failures.push('page error: ' + e.message));
  page.on('console', (m) => { if (m.type() === 'error') console.log('console: ' + m.text()); });
  await page.goto(address);
  await waitFirstFrame(page);
  return page;
}

async function waitFirstFrame(page) {
  await page.waitForFunction(() => window.Module && Module.delvaroStats &&
                             Module.delvaroStats.firstFrame !== undefined, {timeout: 30000});
  // Ticks counted and the frame caught right after a given tick has been put on the canvas.
  await page.evaluate(() => {
    window.test = {waiters: [], captureAt: -1, captured: null, put: 0};
    // The pixels put on the canvas, to see that a frame puts only what changed.
    const onFrame = Module.onFrame;
    Module.onFrame = (x, y, w, h) => {
      test.put += w * h;
      onFrame(x, y, w, h);
    };
    Module.onTicked = (ticks) => {
      if (ticks === test.captureAt) {
        test.tickTime = Module._delvaro_stat(1);
        const c = Module.canvas;
        test.captured = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
      }
      test.waiters = test.waiters.filter((w) => (ticks >= w.n ? (w.resolve(), false) : true));
    };
    test.untilTicks = (n) => new Promise((resolve) => {
      if (Module._delvaro_stat(0) >= n) resolve();
      else test.waiters.push({n, resolve});
    });
  });
}

async function shot(page, name) {
  await page.screenshot({path: path.join(out, name + '.png')});
}

async function press(page, name, modifiers = []) {
  const keys = {Left: 'ArrowLeft', Right: 'ArrowRight', Up: 'ArrowUp', Down: 'ArrowDown',
                Enter: 'Enter', Esc: 'Escape', F2: 'F2', Pause: 'Pause'};
  const held = modifiers.map((m) => ({ctrl: 'Control', shift: 'Shift', alt: 'Alt'})[m]);
  for (const m of held) await page.keyboard.down(m);
  await page.keyboard.press(keys[name] || name);
  for (const m of held.reverse()) await page.keyboard.up(m);
}

async function answerBox(page, key, screenshot) {
  await page.waitForFunction(() => Module.boxOpen === true, {timeout: 5000});
  const shown = await page.evaluate(() => Module.boxesShown);
  if (screenshot) await shot(page, screenshot);
  await press(page, key);
  // Closed, or the next box in its place.
  await page.waitForFunction((n) => !Module.boxOpen || Module.boxesShown > n, {timeout: 5000}, shown);
}

// The desktop's picture after `ticks` ticks of `script`, run in `dir`, as RGB rows.
function referencePicture(script, ticks, width, height, dir, pace = 0) {
  const ppm = path.join(out, `reference-${path.basename(script, '.sim')}-${ticks}.ppm`);
  const said = execFileSync(reference, [script, String(ticks), String(width), String(height), ppm,
                                        String(pace)], {cwd: dir, encoding: 'utf8'});
  const bytes = fs.readFileSync(ppm);
  // "P6\nW H\n255\n"
  let at = 0;
  for (let lines = 0; lines < 3; ++at) if (bytes[at] === 0x0a) ++lines;
  return {rgb: bytes.subarray(at), said};
}

// Pixels of the canvas caught at a tick that differ from the reference inside `area`.
async function fieldDifference(page, rgb, width, area) {
  const rgba = Buffer.from(await page.evaluate(() => {
    let s = '';
    const d = test.captured;
    for (let i = 0; i < d.length; i += 0x8000) s += String.fromCharCode.apply(null, d.subarray(i, i + 0x8000));
    return btoa(s);
  }), 'base64');
  let differ = 0;
  for (let y = area.y; y < area.y + area.h; ++y)
    for (let x = area.x; x < area.x + area.w; ++x) {
      const i = y * width + x;
      if (rgba[i * 4] !== rgb[i * 3] || rgba[i * 4 + 1] !== rgb[i * 3 + 1] ||
          rgba[i * 4 + 2] !== rgb[i * 3 + 2])
        ++differ;
    }
  return differ;
}

// The key and tick lines of a winning run after its start line.
function runSteps(script) {
  const steps = [];
  for (const line of fs.readFileSync(script, 'utf8').split('\n')) {
    const w = line.trim().split(/\s+/);
    if (w[0] === 'key') steps.push({key: w[1], modifiers: w.slice(2)});
    else if (w[0] === 'tick') steps.push({ticks: w[1] ? Number(w[1]) : 1});
  }
  return steps;
}

// Plays steps until `ticks` ticks have run: each key pressed in the same interval as in the
// run, each tick the clock's own.
async function play(page, steps, ticks) {
  let expected = 0;
  for (const step of steps) {
    if (expected >= ticks) break;
    if (step.key) {
      const before = await stat(page, 2);
      await press(page, step.key, step.modifiers);
      await page.waitForFunction((n) => Module._delvaro_stat(2) > n, {timeout: 2000}, before);
      const at = await stat(page, 3);
      if (at !== expected) throw new Error(`${step.key} came at tick ${at}, not ${expected}: too late`);
    } else {
      expected = Math.min(ticks, expected + step.ticks);
      await page.evaluate((n) => test.untilTicks(n), expected);
    }
  }
}

try {
  // ---- the first frame, and the title at rest ----------------------------------------------
  const page = await open();
  const firstFrame = await page.evaluate(() => Module.delvaroStats.firstFrame);
  figures.push(`navigation to first frame: ${firstFrame.toFixed(0)} ms`);
  await shot(page, '1-title');
  const size = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
  const [w, h] = size;
  check(w === Width && h > 700, `the canvas fills the page above the bar (${w} by ${h})`);

  const title = referencePicture(path.join(source, 'assets/levels/runs/level1.sim'), 0, w, h, out);
  await page.evaluate(() => {
    const c = Module.canvas;
    test.captured = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
  });
  // The title picture: decoded by the native build, shown as the desktop shows it.
  const titleArea = {x: Math.trunc((w - 400) / 2), y: Math.trunc((h - 41 - 120 - 300) / 2), w: 400, h: 300};
  const titleDiffer = await fieldDifference(page, title.rgb, w, titleArea);
  check(titleDiffer === 0, `the title picture is the desktop's, pixel for pixel (${titleDiffer} differ)`);

  const cdp = await page.target().createCDPSession();
  await cdp.send('Performance.enable');
  const busy = async () => (await cdp.send('Performance.getMetrics')).metrics
                               .find((m) => m.name === 'TaskDuration').value;
  const idleFrom = await busy();
  await sleep(3000);
  const idle = (await busy() - idleFrom) / 3;
  figures.push(`CPU idle on the title: ${(idle * 100).toFixed(2)} % of one core (3 s)`);
  check(idle < 0.05, `the title sleeps: ${(idle * 100).toFixed(2)} % busy`);

  // ---- a new game, and level 1's winning run at the clock's pace ---------------------------
  await press(page, 'Enter');
  await answerBox(page, 'Enter', '2-new-game-question');
  check(await stat(page, 4) === 1, 'Enter and "Да" start level 1 with the clock running');

  const run = path.join(source, 'assets/levels/runs/level1.sim');
  await page.evaluate((n) => { test.captureAt = n; }, PlayedTicks);
  const putFrom = await page.evaluate(() => test.put);
  await play(page, runSteps(run), PlayedTicks);
  const putShare = (await page.evaluate(() => test.put) - putFrom) / PlayedTicks / (w * h);
  check(putShare < 0.25, `a tick of the run puts only what changed: on average ` +
                         `${(100 * putShare).toFixed(1)} % of the canvas`);
  await shot(page, '3-level1-played');
  const field = referencePicture(run, PlayedTicks, w, h, out);
  const differ = await fieldDifference(page, field.rgb, w, {x: 0, y: Hud, w, h: h - Hud});
  check(differ === 0, `after ${PlayedTicks} ticks of the run the play field is the desktop's (${differ} pixels differ)`);
  const tickTime = await page.evaluate(() => test.tickTime);
  const isolated = await page.evaluate(() => window.crossOriginIsolated);
  const nativeMs = Number(/ms ([0-9.]+)/.exec(field.said)[1]);
  // The desktop's ticks again, 150 ms apart as the game's clock has them, whose caches are
  // as cold as the page's.
  const paced = referencePicture(run, PlayedTicks, w, h, out, 150);
  const pacedMs = Number(/ms ([0-9.]+)/.exec(paced.said)[1]);
  figures.push(`a tick, the first ${PlayedTicks} of level 1's run: browser ` +
               `${(1000 * tickTime / PlayedTicks).toFixed(1)} µs (clock steps ` +
               `${isolated ? '5 µs' : '0.1 ms'}); native ${(1000 * pacedMs / PlayedTicks).toFixed(1)} µs ` +
               `150 ms apart, ${(1000 * nativeMs / PlayedTicks).toFixed(1)} µs back to back`);

  // ---- the sound: started by the first key, heard, and M ---------------------------------
  const audio = () => page.evaluate(() => Module.audioContext ? Module.audioContext.state : 'none');
  check(await audio() === 'running' && await stat(page, 6) > 0,
        `the first key started the page's audio and the run's sounds were mixed (${await stat(page, 6)} buffers)`);
  await press(page, 'm');
  await sleep(100);
  check(await stat(page, 7) === 0 && await audio() === 'suspended', 'M switches the sound off');
  await press(page, 'm');
  await sleep(100);
  check(await stat(page, 7) === 1 && await audio() === 'running', 'M switches it on again');

  // ---- focus loss pauses, and Pause goes on ----------------------------------------------
  const other = await browser.newPage();
  await other.bringToFront();
  await sleep(100);
  const hidden = await page.evaluate(() => document.visibilityState === 'hidden' || !document.hasFocus());
  if (!hidden) await page.evaluate(() => window.dispatchEvent(new FocusEvent('blur')));
  await sleep(100);
  const stoppedAt = await stat(page, 0);
  await sleep(600);
  check(await stat(page, 4) === 0 && await stat(page, 0) === stoppedAt,
        `focus lost (${hidden ? 'another tab in front' : 'the page blurred'}): the clock stops`);
  await page.bringToFront();
  await other.close();
  if (!hidden) await page.evaluate(() => window.dispatchEvent(new FocusEvent('focus')));
  await sleep(400);
  check(await stat(page, 0) === stoppedAt, 'focus back: the game stays paused');
  await shot(page, '4-focus-back-paused');
  await press(page, 'p');
  await sleep(400);
  check(await stat(page, 0) > stoppedAt, 'P goes on');
  // The same game's later ticks, with the page's code warmed up.
  const [laterFrom, laterTime, laterBusy] = [await stat(page, 0), await stat(page, 1), await busy()];
  await page.evaluate((n) => test.untilTicks(n), laterFrom + 20);
  const laterTicks = await stat(page, 0) - laterFrom;
  const laterAll = (await busy() - laterBusy) / laterTicks;
  figures.push(`a tick, ${laterTicks} later ones (the player standing): browser ` +
               `${(1000 * (await stat(page, 1) - laterTime) / laterTicks).toFixed(1)} µs; ` +
               `the page's whole work an interval (tick, frame, events): ${(1e6 * laterAll).toFixed(0)} µs`);

  // ---- V: the view held at the map's edges, and back --------------------------------------
  const corner = async () => `${await stat(page, 9)},${await stat(page, 10)}`;
  const centred = await corner();
  await press(page, 'v');
  await sleep(100);
  const edges = await corner();
  await shot(page, '4-view-edges');
  await press(page, 'v');
  await sleep(100);
  check(edges !== centred && await corner() === centred,
        `V holds the field at the map's edges (${centred} to ${edges}) and V again centres it`);

  // ---- H: the level's winning run shown, then the player's game back ----------------------
  const playerAt = await stat(page, 8);
  await press(page, 'h');
  await page.waitForFunction(() => Module.boxOpen === true, {timeout: 5000});
  const offer = await page.evaluate(() => Module.boxText);
  await answerBox(page, 'Enter');
  await sleep(1500);
  const shownAt = await stat(page, 8);
  await shot(page, '4-winning-run-shown');
  await press(page, 'Esc');
  await sleep(300);
  check(offer === 'Показать, как пройти уровень?' && shownAt !== playerAt &&
        await stat(page, 8) === playerAt && await stat(page, 4) === 0,
        `H and "Да" show the winning run (the player at ${shownAt}), Esc brings the paused game back`);
  await press(page, 'p');

  // ---- Esc and "Да" end the game --------------------------------------------------------
  await press(page, 'Esc');
  await answerBox(page, 'Enter', '5-quit-question');
  await page.waitForSelector('#over.shown', {timeout: 5000});
  const endedAt = await stat(page, 0);
  await sleep(400);
  check(await stat(page, 0) === endedAt, 'Esc and "Да": the game ends, the page says so');
  await shot(page, '6-ended');
  await page.close();

  // ---- a screen of dense pixels: the game twice the size, crisp ---------------------------
  const dense = await open(url, 2);
  const denseSize = await dense.evaluate(() => [Module.canvas.width, Module.canvas.height]);
  check(await stat(dense, 5) === 2 && denseSize[0] === 2 * Width,
        `at two real pixels a page's pixel the game is drawn at scale 2 (${denseSize.join(' by ')})`);
  await shot(dense, '10-dense-title');
  await dense.close();

  // ---- a level file dropped in plays -----------------------------------------------------
  const own = path.join(source, 'assets/levels/level2.txt');
  const levelDir = path.join(out, 'own');
  fs.mkdirSync(levelDir);
  execFileSync(mapTool, ['bmp', own, path.join(levelDir, 'level1.bmp')]);
  const drop = await open();
  await drop.evaluate((b64) => {
    const bytes = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
    const data = new DataTransfer();
    data.items.add(new File([bytes], 'level1.bmp', {type: 'image/bmp'}));
    document.dispatchEvent(new DragEvent('drop', {dataTransfer: data, bubbles: true, cancelable: true}));
  }, fs.readFileSync(path.join(levelDir, 'level1.bmp')).toString('base64'));
  await drop.waitForFunction(() => document.getElementById('files').textContent.includes('level1.bmp'));
  await drop.evaluate(() => { test.captureAt = 2; });
  await press(drop, 'Enter');
  await answerBox(drop, 'Enter');
  await answerBox(drop, 'Enter', '7-own-levels-question');
  await drop.evaluate(() => test.untilTicks(2));
  const ownScript = path.join(levelDir, 'own.sim');
  fs.writeFileSync(ownScript, 'start 1 external\ntick 2\n');
  const ownField = referencePicture(ownScript, 2, w, h, levelDir);
  const ownDiffer = await fieldDifference(drop, ownField.rgb, w, {x: 0, y: Hud, w, h: h - Hud});
  check(ownDiffer === 0, `the dropped "level1.bmp" plays as the desktop plays it (${ownDiffer} pixels differ)`);
  await shot(drop, '8-own-level');

  // An arrow held down walks a cell a tick, and stops when let go (west of level 2's
  // start lie six cells of plain earth; east of it, one, then the first heap).
  const fromX = await stat(drop, 8);
  const heldFrom = await stat(drop, 0);
  await drop.keyboard.down('ArrowLeft');
  await drop.evaluate((n) => test.untilTicks(n), heldFrom + 4);
  await drop.keyboard.up('ArrowLeft');
  const walked = (fromX - await stat(drop, 8)) / 30;
  await drop.evaluate((n) => test.untilTicks(n), await stat(drop, 0) + 3);
  const after = (fromX - await stat(drop, 8)) / 30;
  check(walked >= 3 && walked <= 5 && after === walked,
        `Left held for 4 ticks walks ${walked} cells, and let go no further (${after})`);
  await shot(drop, '8-own-level-walked');

  // A bad file, opened with the chooser, gets the game's own message.
  const chooser = await drop.$('#chooser');
  const bad = path.join(levelDir, 'bad', 'level1.bmp');
  fs.mkdirSync(path.dirname(bad));
  fs.copyFileSync(path.join(source, 'tests/scenarios/levels/wrong_size.level1.bmp'), bad);
  const taken = await drop.evaluate(() => Module.filesTaken);
  await chooser.uploadFile(bad);
  await drop.waitForFunction((n) => Module.filesTaken > n, {}, taken);
  await press(drop, 'Enter');
  await answerBox(drop, 'Enter');
  await answerBox(drop, 'Enter');
  await drop.waitForFunction(() => Module.boxOpen === true, {timeout: 5000});
  const said = await drop.evaluate(() => Module.boxText);
  const expected = /^message: (.*)$/m.exec(
      fs.readFileSync(path.join(source, 'tests/scenarios/levels/wrong_size.out'), 'utf8'))[1];
  check(said.replace(/\r\n/g, '\\n') === expected,
        `a wrong-sized "level1.bmp" from the file chooser gets the game's message "${said}"`);
  await answerBox(drop, 'Enter', '9-bad-level-message');

  // Started again, the page still has the player's files.
  await press(drop, 'Esc');
  await answerBox(drop, 'Enter');
  await drop.waitForSelector('#over.shown', {timeout: 5000});
  await Promise.all([drop.waitForNavigation(), drop.click('#again')]);
  await waitFirstFrame(drop);
  check((await drop.evaluate(() => document.getElementById('files').textContent)).includes('level1.bmp'),
        'started again, the page still holds "level1.bmp"');
  await drop.close();
} catch (e) {
  failures.push(String(e && e.stack || e));
  console.log('FAIL ' + e);
} finally {
  await browser.close();
  server.close();
}

fs.writeFileSync(path.join(out, 'figures.txt'), figures.join('\n') + '\n');
for (const f of figures) console.log('figure: ' + f);
console.log(`screenshots in ${out}`);
if (failures.length) {
  console.log(`${failures.length} failed`);
  process.exit(1);
}
