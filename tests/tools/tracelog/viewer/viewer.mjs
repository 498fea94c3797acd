// Opens a Trace Event Format file in speedscope, in headless Chromium driven
// by puppeteer-core, and checks that the named slices are there: speedscope's
// sandwich view lists every slice name of the profile in its table.
//
//   node viewer.mjs TRACE.json [--screenshot FILE.png] NAME...
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const here = path.dirname(fileURLToPath(import.meta.url));
const args = process.argv.slice(2);
const trace = args.shift();
let screenshot = null;
if (args[0] === '--screenshot') {
  args.shift();
  screenshot = args.shift();
}
const names = args;

// Chromium from a setting, or on PATH.
function chromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const file = path.join(dir, name);
      if (fs.existsSync(file)) return file;
    }
  }
  throw new Error('no chromium on PATH; set CHROMIUM to its path');
}

// speedscope's files and the trace, from this machine only.
const root = path.join(here, 'node_modules/speedscope/dist/release');
const types = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.json': 'application/json',
                '.wasm': 'application/wasm', '.png': 'image/png', '.woff2': 'font/woff2' };
const server = http.createServer((request, response) => {
  const url = decodeURIComponent(request.url.split('?')[0]);
  const file = url === '/trace.json' ? trace : path.join(root, path.normalize(url).replace(/^(\.\.[/\\])+/, ''));
  fs.readFile(file, (error, data) => {
    if (error) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    response.end(data);
  });
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const port = server.address().port;

const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tracelog-viewer-'));
const flags = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
               '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`];
if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');  // Chromium refuses root otherwise
const browser = await puppeteer.launch({ executablePath: chromium(), headless: true, args: flags });
let failed = false;
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 640 });
  page.on('pageerror', (error) => console.error('viewer: page error:', error.message));
  await page.goto(`http://127.0.0.1:${port}/index.html#profileURL=${encodeURIComponent(`http://127.0.0.1:${port}/trace.json`)}`);
  await page.waitForSelector('canvas', { timeout: 30000 });
  await page.waitForFunction(() => !document.body.innerText.includes('Loading'), { timeout: 30000 });
  await new Promise((resolve) => setTimeout(resolve, 500));  // the first frame drawn
  if (screenshot) await page.screenshot({ path: screenshot });
  // The sandwich view: a table of every slice name.
  const clicked = await page.evaluate(() => {
    // The innermost element that reads "Sandwich" (its icon before it).
    const tabs = [...document.querySelectorAll('*')].filter((e) => e.textContent.trim().endsWith('Sandwich'));
    const tab = tabs[tabs.length - 1];
    if (tab) tab.click();
    return !!tab;
  });
  if (!clicked) throw new Error('speedscope shows no sandwich view: the trace did not load');
  await page.waitForFunction(() => document.body.innerText.includes('Total'), { timeout: 30000 });
  const text = await page.evaluate(() => document.body.innerText);
  for (const name of names) {
    if (!text.includes(name)) {
      console.error(`viewer: no slice ${name} in speedscope`);
      failed = true;
    }
  }
  if (!failed) console.log(`viewer: speedscope shows the slices ${names.join(', ')}`);
} finally {
  await browser.close();
  server.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
process.exit(failed ? 1 : 0);
