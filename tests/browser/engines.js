// The three browser engines that Debian packages, each behind the same few
// verbs, so that one table of cases runs in all of them:
//   chromium  Debian's chromium, by puppeteer-core over the DevTools protocol
//   firefox   Debian's firefox-esr, by puppeteer-core over WebDriver BiDi
//   webkit    WebKitGTK's MiniBrowser, by Debian's WebKitWebDriver under Xvfb,
//             driven by selenium-webdriver as a plain W3C WebDriver client
// Nothing is downloaded: each browser is the system's own. Every step has a
// time limit, since a browser that hangs (WebKitGTK's new session does,
// without a display) must fail the check, not stall it.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';
import { Builder, By, Key, Origin } from 'selenium-webdriver';

// A phone's screen, in CSS pixels.
export const kPhone = { width: 390, height: 844 };
const kStepSeconds = 60;

export async function withinTime(promise, what, seconds = kStepSeconds) {
  let timer;
  const late = new Promise((resolve, reject) => {
    timer = setTimeout(() => reject(new Error(`${what}: no answer within ${seconds} s`)), seconds * 1000);
  });
  try {
    return await Promise.race([promise, late]);
  } finally {
    clearTimeout(timer);
  }
}

const sleep = (ms) =>
  new Promise((resolve) => {
    setTimeout(resolve, ms);
  });

// A person's separate taps are further apart than a double tap, which the
// page takes for one tap (web/page/tap_guard.js: 500 ms): each click of a
// tab waits until this long after its last one, since a driver clicks at
// once and scrolls each element it clicks to the same edge of the screen.
const kSeparateTaps = 600;

// Runs `click()` once the tab's last click is a person's pause behind.
async function paced(tab, click) {
  await sleep((tab.lastClick ?? -Infinity) + kSeparateTaps - Date.now());
  try {
    return await click();
  } finally {
    tab.lastClick = Date.now();
  }
}

// Runs `source` as a script of the page's own, as a script element does.
export function injectScript(source) {
  const script = document.createElement('script');
  script.textContent = source;
  document.head.append(script);
  script.remove();
}

// The time between the two clicks of a person's double click.
const kDoubleClickPause = 100;

// The middle of the element, in CSS pixels of the viewport.
function middleOf(selector) {
  const box = document.querySelector(selector).getBoundingClientRect();
  return { x: box.left + box.width / 2, y: box.top + box.height / 2 };
}

// Dispatches a paste of `text` on the element, as the clipboard would. For
// WebKitGTK, whose WebDriver can neither fill the clipboard nor press the
// keys that paste from it; Firefox, for its part, gives a script's paste
// event no data of its own.
function pasteInto(selector, text) {
  const data = new DataTransfer();
  data.setData('text/plain', text);
  const event = new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true });
  document.querySelector(selector).dispatchEvent(event);
}

// A tab of puppeteer-core, for Chromium and Firefox. `during` names the
// case that is running, for the errors it collects.
class PuppeteerTab {
  // `windows.current` is the page in front, which the tabs of one browser
  // share: a page behind another draws no frames, and so answers no wait.
  constructor(browser, page, profile, windows = { current: page }) {
    Object.assign(this, { browser, page, profile, windows, errors: [], during: '', polling: 'raf' });
    page.on('pageerror', (error) => this.errors.push(`${this.during}: page error: ${error.message}`));
    page.on('console', (message) => {
      const where = message.location()?.url ?? '';
      if (message.type() !== 'error') return;
      this.errors.push(`${this.during}: console error: ${message.text()} ${where}`);
    });
  }

  // `whileLoading` returns once the document is parsed, without waiting for
  // the load event, which Firefox holds back while a dynamic import is on
  // its way.
  open(url, { whileLoading = false } = {}) {
    const waitUntil = whileLoading ? 'domcontentloaded' : 'load';
    return withinTime(this.page.goto(url, { waitUntil }), `loading ${url}`);
  }

  evaluate(fn, ...args) {
    return withinTime(this.page.evaluate(fn, ...args), 'a script in the page');
  }

  async waitFor(fn, seconds, ...args) {
    if (this.windows.current !== this.page) {
      await withinTime(this.page.bringToFront(), 'bringing a tab to the front');
      this.windows.current = this.page;
    }
    return this.page.waitForFunction(fn, { timeout: seconds * 1000, polling: this.polling }, ...args);
  }

  type(selector, text) {
    return withinTime(this.page.type(selector, text), `typing into ${selector}`);
  }

  pressEnter() {
    return withinTime(this.page.keyboard.press('Enter'), 'pressing Enter');
  }

  // Presses the key of that name ("ArrowDown") on what has the focus.
  pressKey(name) {
    return withinTime(this.page.keyboard.press(name), `pressing ${name}`);
  }

  // Through the clipboard and Ctrl+V, as a person pastes; the click before
  // is what lets the page's script fill the clipboard.
  async paste(selector, text) {
    await this.click(selector);
    await this.evaluate((copied) => navigator.clipboard.writeText(copied), text);
    const { keyboard } = this.page;
    await withinTime(
      keyboard
        .down('Control')
        .then(() => keyboard.press('v'))
        .then(() => keyboard.up('Control')),
      'pressing Ctrl+V',
    );
  }

  click(selector) {
    return paced(this, () => withinTime(this.page.click(selector), `clicking ${selector}`));
  }

  // A person's double click on the element: two clicks 100 ms apart at its
  // middle, where the page shows it now, without scrolling it into view.
  doubleClick(selector) {
    const { mouse } = this.page;
    const clicks = async () => {
      const { x, y } = await this.evaluate(middleOf, selector);
      await mouse.move(x, y);
      await mouse.down({ clickCount: 1 });
      await mouse.up({ clickCount: 1 });
      await sleep(kDoubleClickPause);
      await mouse.down({ clickCount: 2 });
      await mouse.up({ clickCount: 2 });
    };
    return paced(this, () => withinTime(clicks(), `double-clicking ${selector}`));
  }

  // A finger's tap at (x, y), in CSS pixels of the viewport: Chromium's
  // touch emulation.
  tapAt(x, y) {
    return withinTime(this.page.touchscreen.tap(x, y), `tapping at ${x}, ${y}`);
  }

  screenshot(file) {
    return withinTime(this.page.screenshot({ path: file }), 'a screenshot');
  }

  setViewport(size) {
    return withinTime(this.page.setViewport({ ...this.page.viewport(), ...size }), 'resizing the page');
  }

  // Switches the network off; false where the driver cannot.
  async goOffline() {
    try {
      await this.page.setOfflineMode(true);
      return true;
    } catch {
      return false;
    }
  }

  // Switches the network back on, where goOffline() could switch it off.
  async goOnline() {
    await this.page.setOfflineMode(false).catch(() => {});
  }

  // Answers the page's request to keep its storage for good, at `origin`,
  // as the user or the browser's own rules would; false where the driver
  // cannot.
  async answerLastingStorage(origin, granted) {
    const context = this.browser.defaultBrowserContext();
    await withinTime(
      context.overridePermissions(origin, granted ? ['persistent-storage'] : []),
      'setting the permission',
    );
    return true;
  }

  // A second tab of the same browser, sharing its storage; closing it
  // closes that tab alone.
  async newTab() {
    const page = await withinTime(this.browser.newPage(), 'opening a second tab');
    await page.setViewport(this.page.viewport());
    const tab = new PuppeteerTab(this.browser, page, this.profile, this.windows);
    this.windows.current = page;
    tab.close = () => withinTime(page.close(), 'closing the second tab');
    return tab;
  }

  // Slows the tab's processor `rate` times, as a phone's is slower; false
  // where the driver cannot (Firefox's BiDi).
  async throttleCpu(rate) {
    try {
      const client = await this.page.createCDPSession();
      await client.send('Emulation.setCPUThrottlingRate', { rate });
      return true;
    } catch {
      return false;
    }
  }

  // Chooses `file` in the file input `selector`, as a person does in the
  // browser's file dialog.
  async upload(selector, file) {
    const input = await this.page.$(selector);
    await withinTime(input.uploadFile(file), `choosing ${file}`);
  }

  // Freezes the tab, as a phone's browser freezes a tab in the background
  // before it drops it, and loads it again at `url` in the same tab, as a
  // tap on the dropped tab does; false where the driver cannot (Firefox's
  // BiDi). (A renderer killed by CDP's Page.crash cannot be loaded again
  // through puppeteer, whose session ends with it.)
  async dropAndReload(url) {
    let client;
    try {
      client = await this.page.createCDPSession();
    } catch {
      return false;
    }
    await withinTime(client.send('Page.setWebLifecycleState', { state: 'frozen' }), 'freezing the tab');
    await withinTime(client.send('Page.setWebLifecycleState', { state: 'active' }), 'making the tab active');
    await this.open(url);
    // Headless Chromium leaves a tab once frozen hidden, drawing no frames,
    // so waits poll by the clock from now on.
    this.polling = 50;
    return true;
  }

  async close() {
    await this.browser.close();
    rmSync(this.profile, { recursive: true, force: true });
  }
}

const kChromiumArgs = [
  '--no-sandbox',
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  // Two tabs of the page run side by side, as on a desktop, not one of
  // them held back in the background.
  '--disable-background-timer-throttling',
  '--disable-renderer-backgrounding',
  '--disable-backgrounding-occluded-windows',
];

async function launchPuppeteer(options, viewport) {
  const profile = mkdtempSync(path.join(os.tmpdir(), 'intersect-browser-'));
  const browser = await withinTime(
    puppeteer.launch({ headless: true, userDataDir: profile, ...options }),
    `starting ${options.executablePath}`,
  );
  const page = await browser.newPage();
  await page.setViewport(viewport);
  return new PuppeteerTab(browser, page, profile);
}

const chromium = () =>
  launchPuppeteer(
    { executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium', args: kChromiumArgs },
    { ...kPhone, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
  );

const firefox = () =>
  launchPuppeteer(
    { browser: 'firefox', executablePath: process.env.FIREFOX ?? '/usr/bin/firefox-esr' },
    kPhone,
  );

// A tab of WebKitGTK through a W3C WebDriver session. WebKitWebDriver
// speaks no BiDi, so errors are collected by listeners the test puts into
// each page once it has loaded: an error while a page loads shows as a page
// that does not work.
class WebDriverTab {
  // `windows.current` is the handle of the window the session is in, which
  // all the tabs of one session share.
  constructor(driver, processes, windows = { current: null }, handle = null) {
    Object.assign(this, { driver, processes, windows, handle, errors: [], during: '' });
  }

  // Switches the session to this tab's window, if it is in another.
  async #here() {
    if (this.handle === null || this.windows.current === this.handle) return;
    await withinTime(this.driver.switchTo().window(this.handle), 'switching tabs');
    this.windows.current = this.handle;
  }

  // Returns after the load event, which WebKitGTK does not hold back for a
  // dynamic import: `whileLoading` changes nothing.
  async open(url) {
    await this.#here();
    await this.#collectErrors();
    await withinTime(this.driver.get(url), `loading ${url}`);
    await this.evaluate(() => {
      window.testErrors = [];
      addEventListener('error', (event) => window.testErrors.push(`page error: ${event.message}`));
      addEventListener('unhandledrejection', (event) =>
        window.testErrors.push(`page error: ${event.reason}`),
      );
      const consoleError = console.error;
      console.error = (...args) => {
        window.testErrors.push(`console error: ${args.join(' ')}`);
        consoleError.apply(console, args);
      };
    });
  }

  async #collectErrors() {
    const errors = await this.evaluate(() => window.testErrors ?? []).catch(() => []);
    this.errors.push(...errors.map((error) => `${this.during}: ${error}`));
  }

  async evaluate(fn, ...args) {
    await this.#here();
    const script = `const done = arguments[arguments.length - 1];
      Promise.resolve((${fn}).apply(null, Array.from(arguments).slice(0, -1)))
        .then((value) => done({ value }), (error) => done({ error: String(error) }));`;
    const result = await withinTime(this.driver.executeAsyncScript(script, ...args), 'a script in the page');
    if (result.error !== undefined) throw new Error(result.error);
    return result.value;
  }

  async waitFor(fn, seconds, ...args) {
    const until = Date.now() + seconds * 1000;
    while (!(await this.evaluate(fn, ...args))) {
      if (Date.now() > until) throw new Error(`waited ${seconds} s for ${fn}`);
      await sleep(25);
    }
  }

  async type(selector, text) {
    await this.#here();
    await withinTime(this.driver.findElement(By.css(selector)).sendKeys(text), `typing into ${selector}`);
  }

  async pressEnter() {
    await this.#here();
    await withinTime(this.driver.switchTo().activeElement().sendKeys(Key.ENTER), 'pressing Enter');
  }

  async pressKey(name) {
    const keys = { ArrowDown: Key.ARROW_DOWN, ArrowUp: Key.ARROW_UP, Escape: Key.ESCAPE };
    await this.#here();
    await withinTime(this.driver.switchTo().activeElement().sendKeys(keys[name]), `pressing ${name}`);
  }

  paste(selector, text) {
    return this.evaluate(pasteInto, selector, text);
  }

  async click(selector) {
    await this.#here();
    const click = () => this.driver.findElement(By.css(selector)).click();
    return paced(this, () => withinTime(click(), `clicking ${selector}`));
  }

  doubleClick(selector) {
    const clicks = async () => {
      const { x, y } = await this.evaluate(middleOf, selector);
      await this.driver
        .actions({ async: true })
        .move({ origin: Origin.VIEWPORT, x: Math.round(x), y: Math.round(y) })
        .press()
        .release()
        .pause(kDoubleClickPause)
        .press()
        .release()
        .perform();
    };
    return paced(this, () => withinTime(clicks(), `double-clicking ${selector}`));
  }

  async screenshot(file) {
    await this.#here();
    const image = await withinTime(this.driver.takeScreenshot(), 'a screenshot');
    writeFileSync(file, Buffer.from(image, 'base64'));
  }

  setViewport(size) {
    return withinTime(this.driver.manage().window().setRect(size), 'resizing the window');
  }

  goOffline() {
    return false;
  }

  goOnline() {}

  answerLastingStorage() {
    return false;
  }

  // A second tab of the same browser (WebDriver's new window of type
  // "tab"), sharing its storage; closing it closes that tab alone.
  async newTab() {
    await this.#here();
    this.handle ??= await this.driver.getWindowHandle();
    this.windows.current = this.handle;
    await withinTime(this.driver.switchTo().newWindow('tab'), 'opening a second tab');
    const handle = await this.driver.getWindowHandle();
    this.windows.current = handle;
    const tab = new WebDriverTab(this.driver, [], this.windows, handle);
    tab.close = async () => {
      await tab.#here();
      await tab.#collectErrors();
      await withinTime(this.driver.close(), 'closing the second tab');
      this.windows.current = null;
    };
    return tab;
  }

  // WebDriver can slow no processor, nor drop a tab.
  throttleCpu() {
    return false;
  }

  dropAndReload() {
    return false;
  }

  // Chooses `file` in the file input `selector`: WebDriver types a file's
  // path into such an input.
  async upload(selector, file) {
    await this.#here();
    await withinTime(this.driver.findElement(By.css(selector)).sendKeys(file), `choosing ${file}`);
  }

  async close() {
    await this.#here();
    await this.#collectErrors();
    await withinTime(this.driver.quit(), 'ending the WebDriver session').catch(() => {});
    for (const child of this.processes.reverse()) child.kill();
  }
}

async function freePort() {
  const server = net.createServer();
  await new Promise((resolve) => {
    server.listen(0, '127.0.0.1', resolve);
  });
  const { port } = server.address();
  await new Promise((resolve) => {
    server.close(resolve);
  });
  return port;
}

// An X server of its own, on the first free display, which it names.
function startXvfb() {
  const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1280x1024x24', '-nolisten', 'tcp'], {
    stdio: ['ignore', 'ignore', 'ignore', 'pipe'],
  });
  const display = new Promise((resolve, reject) => {
    xvfb.stdio[3].once('data', (data) => resolve(`:${String(data).trim()}`));
    xvfb.once('error', reject);
    xvfb.once('exit', (code) => reject(new Error(`Xvfb ended with ${code}`)));
  });
  return { xvfb, display: withinTime(display, 'starting Xvfb') };
}

// Polls the driver's status until it answers; gives up after the time of a
// step, so that no poll outlives a failed start.
async function untilListening(port) {
  const until = Date.now() + kStepSeconds * 1000;
  for (;;) {
    try {
      await fetch(`http://127.0.0.1:${port}/status`);
      return;
    } catch {
      if (Date.now() > until) throw new Error(`starting WebKitWebDriver: no answer within ${kStepSeconds} s`);
      await sleep(50);
    }
  }
}

async function webKitSession(port) {
  const capabilities = {
    browserName: 'MiniBrowser',
    'webkitgtk:browserOptions': { args: ['--automation'] },
  };
  const driver = await withinTime(
    new Builder().usingServer(`http://127.0.0.1:${port}`).withCapabilities(capabilities).build(),
    'a new WebKitGTK session (is there a display?)',
  );
  const manage = driver.manage();
  await withinTime(
    manage.setTimeouts({ script: kStepSeconds * 1000, pageLoad: kStepSeconds * 1000 }),
    'setting the time limits',
  );
  await withinTime(manage.window().setRect(kPhone), 'sizing the window');
  return driver;
}

// A start that fails ends the X server and the driver it started, so that
// nothing outlives the suite.
async function webkit() {
  const { xvfb, display } = startXvfb();
  const processes = [xvfb];
  try {
    const port = await freePort();
    const env = { ...process.env, DISPLAY: await display };
    const driverProcess = spawn(process.env.WEBKIT_DRIVER ?? 'WebKitWebDriver', [`--port=${port}`], {
      env,
      stdio: 'ignore',
    });
    processes.push(driverProcess);
    await untilListening(port);
    return new WebDriverTab(await webKitSession(port), processes);
  } catch (error) {
    for (const child of processes.reverse()) child.kill();
    throw error;
  }
}

export const engines = { chromium, firefox, webkit };
