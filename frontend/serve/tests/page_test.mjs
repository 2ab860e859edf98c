// The web page of brevo serve in Debian's Chromium: typing gives the English beside it, the
// unknown words are marked, "all readings" shows the engine's every reading, a file comes back
// translated as a download, and nothing is fetched from another host.
//   node page_test.mjs BREVO
import { spawn, execFileSync } from 'node:child_process';
import { mkdtempSync, writeFileSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium } from 'playwright-core';

const brevo = process.argv[2];
const work = mkdtempSync(join(tmpdir(), 'page-test-'));
let failures = 0;
function check(name, ok, detail = '') {
  if (!ok) {
    failures++;
    console.log(`FAIL: ${name}${detail ? '\n  ' + detail : ''}`);
  }
}

function chromiumPath() {
  try {
    return execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
  } catch {
    return '';
  }
}

const executable = chromiumPath();
if (!executable) {
  console.log('SKIP: chromium is not installed (scripts/setup.sh installs it)');
  process.exit(0);
}

const server = spawn(brevo, ['serve', '--listen', '127.0.0.1:0', '--jobs', '2'],
                     { stdio: ['ignore', 'ignore', 'pipe'] });
let log = '';
const port = await new Promise((resolve, reject) => {
  const timer = setTimeout(() => reject(new Error('the server did not start: ' + log)), 10000);
  server.stderr.on('data', chunk => {
    log += chunk;
    const match = /listening on 127\.0\.0\.1:(\d+)/.exec(log);
    if (match) { clearTimeout(timer); resolve(Number(match[1])); }
  });
  server.on('exit', () => reject(new Error('the server ended: ' + log)));
});
const base = `http://127.0.0.1:${port}`;

const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
              '--disable-background-networking', '--disable-component-update', '--disable-sync'];
if (process.getuid?.() === 0) args.push('--no-sandbox');
const browser = await chromium.launchPersistentContext(join(work, 'profile'), {
  executablePath: executable, args, headless: true, acceptDownloads: true });
try {
  const page = browser.pages()[0] ?? await browser.newPage();
  const foreign = [];
  page.on('request', request => {
    if (!request.url().startsWith(base) && !request.url().startsWith('blob:')) {
      foreign.push(request.url());
    }
  });
  const errors = [];
  page.on('pageerror', error => errors.push(String(error)));
  await page.goto(base + '/');

  const english = page.locator('#english');
  await page.locator('#source').pressSequentially('Tengo dos libros.', { delay: 20 });
  await english.filter({ hasText: 'I have two books.' }).waitFor({ timeout: 10000 })
    .catch(() => {});
  check('typing gives the English', (await english.textContent()) === 'I have two books.',
        await english.textContent());

  await page.locator('#source').fill('El perro come xqzwv.');
  await page.locator('#english mark.unknown').waitFor({ timeout: 10000 }).catch(() => {});
  check('the unknown word is marked',
        (await page.locator('#english mark.unknown').allTextContents()).join('|') === 'xqzwv.',
        await english.innerHTML());

  await page.locator('#source').fill('La casa de Juan es grande.');
  await english.filter({ hasText: "Juan's house is big." }).waitFor({ timeout: 10000 })
    .catch(() => {});
  check('one reading by default', (await english.textContent()) === "Juan's house is big.",
        await english.textContent());
  await page.locator('#all-readings').check();
  await english.filter({ hasText: 'of/from' }).waitFor({ timeout: 10000 }).catch(() => {});
  check('all readings on request',
        (await english.textContent()) === 'The house of/from Juan is big.',
        await english.textContent());
  await page.locator('#all-readings').uncheck();

  const letter = join(work, 'carta.txt');
  writeFileSync(letter, 'Tengo dos libros.\nEl perro come.\n\nLa casa de Juan es grande.\n');
  const [download] = await Promise.all([
    page.waitForEvent('download', { timeout: 10000 }),
    page.locator('#file').setInputFiles(letter),
  ]);
  const saved = join(work, 'saved.txt');
  await download.saveAs(saved);
  check('the file comes back under its name', download.suggestedFilename() === 'carta.en.txt',
        download.suggestedFilename());
  // Exactly what the command line makes of the same file.
  const expected = execFileSync(brevo, ['translate', letter], { encoding: 'utf8' });
  check('the file comes back translated', readFileSync(saved, 'utf8') === expected,
        JSON.stringify(readFileSync(saved, 'utf8')) + ' against ' + JSON.stringify(expected));

  const page_file = join(work, 'pagina.html');
  writeFileSync(page_file, '<html><body><p>Tengo <b>dos</b> libros.</p></body></html>\n');
  const [html_download] = await Promise.all([
    page.waitForEvent('download', { timeout: 10000 }),
    page.locator('#file').setInputFiles(page_file),
  ]);
  await html_download.saveAs(saved);
  check('an HTML file comes back in its format', html_download.suggestedFilename() === 'pagina.en.html' &&
        readFileSync(saved, 'utf8').includes('<p>I have <b>two</b> books.</p>'),
        html_download.suggestedFilename() + ' ' + readFileSync(saved, 'utf8'));

  check('nothing from another host', foreign.length === 0, foreign.join(' '));
  check('no script error', errors.length === 0, errors.join(' '));
} finally {
  await browser.close();
  server.kill('SIGTERM');
  rmSync(work, { recursive: true, force: true });
}
console.log(`page_test: ${failures} failed`);
process.exit(failures === 0 ? 0 : 1);
