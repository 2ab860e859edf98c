#include "frontend/serve/page.h"

namespace serve {

std::string_view PageHtml() {
  return R"html(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Spanish to English</title>
<link rel="stylesheet" href="/page.css">
<script src="/page.js" defer></script>
</head>
<body>
<header><h1>Spanish to English</h1></header>
<main>
  <div class="panes">
    <label class="pane">
      <span class="caption">Spanish</span>
      <textarea id="source" lang="es" autofocus spellcheck="false"
                placeholder="Escriba aquí"></textarea>
    </label>
    <div class="pane">
      <span class="caption">English</span>
      <output id="english" lang="en" aria-live="polite"></output>
    </div>
  </div>
  <div class="controls">
    <label><input type="checkbox" id="all-readings"> all readings</label>
    <label id="key-label" hidden>API key <input type="password" id="api-key" autocomplete="off"></label>
    <label class="file">Translate a file
      <input type="file" id="file"
             accept=".txt,.html,.htm,.xhtml,.md,.docx,.odt,.srt,.po"></label>
    <span id="status" role="status"></span>
  </div>
  <p class="note">Words shown <mark class="unknown">like this</mark> are not in the dictionary.</p>
</main>
</body>
</html>
)html";
}

std::string_view PageStyle() {
  return R"css(body { font: 16px/1.4 system-ui, sans-serif; margin: 0; color: #222; background: #fafafa; }
header { background: #234; color: #fff; padding: .5em 1em; }
header h1 { font-size: 1.2em; margin: 0; }
main { padding: 1em; max-width: 70em; margin: 0 auto; }
.panes { display: flex; gap: 1em; flex-wrap: wrap; }
.pane { flex: 1 1 20em; display: flex; flex-direction: column; }
.caption { font-weight: bold; margin-bottom: .3em; }
textarea, output { min-height: 12em; padding: .5em; border: 1px solid #bbb; border-radius: 4px;
  font: inherit; background: #fff; white-space: pre-wrap; box-sizing: border-box; }
textarea { resize: vertical; }
.controls { margin-top: 1em; display: flex; gap: 1.5em; flex-wrap: wrap; align-items: center; }
mark.unknown { background: #ffe08a; border-bottom: 2px dotted #b58900; }
#status { color: #a00; }
.note { color: #666; font-size: .9em; }
)css";
}

std::string_view PageScript() {
  return R"js('use strict';
(function () {
  const source = document.getElementById('source');
  const english = document.getElementById('english');
  const allReadings = document.getElementById('all-readings');
  const status = document.getElementById('status');
  const file = document.getElementById('file');
  const keyLabel = document.getElementById('key-label');
  const apiKey = document.getElementById('api-key');
  let latest = 0;
  let timer = null;

  // The engine writes a word it has no translation for in brackets: [word].
  function show(text) {
    english.textContent = '';
    const unknown = /\[([^\]\s]+)\]/g;
    let last = 0;
    for (let match; (match = unknown.exec(text)) !== null;) {
      english.append(text.slice(last, match.index));
      const mark = document.createElement('mark');
      mark.className = 'unknown';
      mark.textContent = match[1];
      english.append(mark);
      last = match.index + match[0].length;
    }
    english.append(text.slice(last));
  }

  async function translate(text) {
    const body = { q: text, source: 'es', target: 'en', format: 'text',
                   alternatives: allReadings.checked ? 1 : 0 };
    if (apiKey.value) body.api_key = apiKey.value;
    const response = await fetch('/translate', {
      method: 'POST', headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify(body) });
    const answer = await response.json();
    if (!response.ok) throw new Error(answer.error || response.statusText);
    if (allReadings.checked && answer.alternatives && answer.alternatives.length) {
      return answer.alternatives[0];
    }
    return answer.translatedText;
  }

  async function update() {
    const ticket = ++latest;
    const text = source.value;
    if (!text.trim()) { show(''); status.textContent = ''; return; }
    try {
      const result = await translate(text);
      if (ticket === latest) { show(result); status.textContent = ''; }
    } catch (error) {
      if (ticket === latest) status.textContent = error.message;
    }
  }

  function later() {
    clearTimeout(timer);
    timer = setTimeout(update, 300);
  }

  source.addEventListener('input', later);
  allReadings.addEventListener('change', update);

  // The server translates the file in its own format and keeps the result for a while.
  file.addEventListener('change', async () => {
    const chosen = file.files[0];
    if (!chosen) return;
    status.textContent = 'translating ' + chosen.name + ' ...';
    try {
      const form = new FormData();
      form.append('file', chosen, chosen.name);
      form.append('source', 'es');
      form.append('target', 'en');
      if (apiKey.value) form.append('api_key', apiKey.value);
      const response = await fetch('/translate_file', { method: 'POST', body: form });
      const answer = await response.json();
      if (!response.ok) throw new Error(answer.error || response.statusText);
      const path = new URL(answer.translatedFileUrl).pathname;
      const translated = await fetch(path);
      if (!translated.ok) throw new Error(translated.statusText);
      const link = document.createElement('a');
      link.href = URL.createObjectURL(await translated.blob());
      link.download = decodeURIComponent(path.slice(path.lastIndexOf('/') + 1));
      document.body.append(link);
      link.click();
      link.remove();
      status.textContent = '';
    } catch (error) {
      status.textContent = error.message;
    }
    file.value = '';
  });

  fetch('/frontend/settings').then(r => r.json()).then(settings => {
    keyLabel.hidden = !settings.keyRequired;
  }).catch(() => {});
})();
)js";
}

}  // namespace serve
