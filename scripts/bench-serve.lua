-- wrk script of scripts/bench-serve.sh: one-sentence requests of the pair API
-- (GET /translate?langpair=spa|eng&q=...), which both servers of the comparison speak,
-- cycling through a few hundred different sentences so that no cache sees the same text twice
-- in a row. The last line wrk prints is "RESULT requests/s p50_ms p99_ms failed requests".
local subjects = {"El niño", "La mujer", "Mi hermano", "El perro", "Nuestra profesora",
                  "Tu amigo", "La gente del pueblo", "El médico"}
local verbs = {"come", "ve", "compra", "tiene", "quiere", "busca", "lee", "vende"}
local objects = {"una manzana.", "el libro rojo.", "dos casas grandes.",
                 "la carta de su madre.", "un coche nuevo.", "el periódico de hoy."}

local function encode(text)
  return (text:gsub("[^%w%-%._~]", function(c) return string.format("%%%02X", c:byte()) end))
end

local paths = {}
for _, subject in ipairs(subjects) do
  for _, verb in ipairs(verbs) do
    for _, object in ipairs(objects) do
      paths[#paths + 1] = "/translate?langpair=spa%7Ceng&q=" ..
                          encode(subject .. " " .. verb .. " " .. object)
    end
  end
end

local threads = {}
local next_thread = 0

function setup(thread)
  thread:set("first", next_thread * 37)
  next_thread = next_thread + 1
  table.insert(threads, thread)
end

local counter = nil

function request()
  if counter == nil then
    counter = first or 0
  end
  counter = counter + 1
  return wrk.format("GET", paths[(counter % #paths) + 1])
end

function done(summary, latency, requests)
  local e = summary.errors
  local failed = e.connect + e.read + e.write + e.status + e.timeout
  io.write(string.format("RESULT %.0f %.2f %.2f %d %d\n",
                         summary.requests / (summary.duration / 1e6),
                         latency:percentile(50) / 1000, latency:percentile(99) / 1000,
                         failed, summary.requests))
end
