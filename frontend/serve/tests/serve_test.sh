#!/usr/bin/env bash
# brevo serve as its users and operators meet it: the curl calls of a client of the JSON API,
# the pair API, a graceful stop on SIGTERM, a thousand idle connections, two servers behind
# nginx, and the warning for an open address without keys.
#   serve_test.sh BREVO FAKE_WORKER
set -u
brevo=$1 fake_worker=$2
work=$(mktemp -d)
chmod 755 "$work"  # nginx's workers run as another user when this test runs as root
pids=()
cleanup() {
  # A server stopped by SIGTERM removes its engines' directories; SIGKILL only for one that
  # does not end.
  for pid in "${pids[@]}"; do kill -TERM "$pid" 2>/dev/null; done
  for _ in $(seq 50); do
    alive=0
    for pid in "${pids[@]}"; do kill -0 "$pid" 2>/dev/null && alive=1; done
    [ $alive -eq 0 ] && break
    sleep 0.1
  done
  for pid in "${pids[@]}"; do kill -KILL "$pid" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
cd "$work"
failures=0
passes=0

check() {  # check NAME CONDITION-RESULT(0/1) DETAIL
  if [ "$2" -eq 0 ]; then
    passes=$((passes + 1))
  else
    failures=$((failures + 1))
    echo "FAIL: $1"
    [ -n "${3:-}" ] && printf '%s\n' "$3" | sed 's/^/  /'
  fi
}

# start_server LOG [OPTIONS...]: starts brevo serve on a free port; sets $pid and $port.
start_server() {
  local log=$1
  shift
  "$brevo" serve --listen 127.0.0.1:0 "$@" 2>"$log" &
  pid=$!
  pids+=("$pid")
  port=
  for _ in $(seq 100); do
    port=$(sed -n 's/.* listening on 127.0.0.1:\([0-9]*\)$/\1/p' "$log")
    [ -n "$port" ] && return 0
    sleep 0.1
  done
  echo "FAIL: the server did not start: $(cat "$log")"
  exit 1
}

start_server server.log --jobs 2 --max-chars 1000
url=http://127.0.0.1:$port

# The calls the JSON API's documentation gives its users.
out=$(curl -s -X POST "$url/translate" -H 'Content-Type: application/json' \
  -d '{"q":"Tengo dos libros.","source":"es","target":"en","format":"text"}')
check "curl JSON" $([ "$out" = '{"translatedText":"I have two books."}' ]; echo $?) "$out"
out=$(curl -s -X POST "$url/translate" -F 'q=El perro come.' -F source=es -F target=en)
check "curl multipart form" $([ "$out" = '{"translatedText":"The dog eats."}' ]; echo $?) "$out"
out=$(curl -s "$url/translate" --data-urlencode 'q=¿Dónde está el perro?' -d source=auto -d target=en)
check "curl form, source auto" $(printf '%s' "$out" | grep -q '"language":"es"' && printf '%s' "$out" | grep -qi 'dog'; echo $?) "$out"
out=$(curl -s "$url/languages")
check "curl languages" $(printf '%s' "$out" | grep -q '"code":"es"'; echo $?) "$out"
out=$(curl -s -G "$url/translate" --data-urlencode 'langpair=spa|eng' --data-urlencode 'q=Tengo dos libros.')
check "curl pair API" $([ "$out" = '{"responseData":{"translatedText":"I have two books."},"responseDetails":null,"responseStatus":200}' ]; echo $?) "$out"
head -c 200000 /dev/zero | tr '\0' a >big.txt
code=$(curl -s -o out.txt -w '%{http_code}' -X POST "$url/translate" -H 'Content-Type: application/json' --data-binary @big.txt)
check "a body over the limit is 413" $([ "$code" = 413 ]; echo $?) "$code $(cat out.txt)"
code=$(curl -s -o out.txt -w '%{http_code}' "$url/metrics")
check "metrics" $([ "$code" = 200 ] && grep -q '^brevo_requests_total{route="/translate",code="200"} [1-9]' out.txt; echo $?) "$(cat out.txt)"
check "one log line per request" $([ "$(grep -c ' POST /translate ' server.log)" -ge 3 ]; echo $?) "$(cat server.log)"
check "the log holds no text" $(! grep -q 'perro' server.log; echo $?) "$(cat server.log)"

# A thousand connections that send nothing do not keep a client out.
python3 - "$port" >idle.txt 2>&1 <<'PY' &
import socket, sys, time
held = [socket.create_connection(("127.0.0.1", int(sys.argv[1]))) for _ in range(1000)]
print("open", len(held), flush=True)
time.sleep(8)
PY
idle=$!
for _ in $(seq 100); do grep -q open idle.txt && break; sleep 0.1; done
out=$(curl -s -m 10 -X POST "$url/translate" -H 'Content-Type: application/json' \
  -d '{"q":"Tengo dos libros.","source":"es","target":"en"}')
check "served beside 1000 idle connections" $([ "$out" = '{"translatedText":"I have two books."}' ] && grep -q 'open 1000' idle.txt; echo $?) "$out $(cat idle.txt)"
kill "$idle" 2>/dev/null
wait "$idle" 2>/dev/null

# Two servers behind nginx: every request is answered, and both servers answer some.
first_port=$port
first_log=server.log
start_server second.log --jobs 1
second_port=$port
if command -v nginx >/dev/null; then
  mkdir -p nginx/logs
  nginx_port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
  cat >nginx/nginx.conf <<CONF
worker_processes 1;
pid $work/nginx/nginx.pid;
error_log $work/nginx/logs/error.log;
daemon off;
events { worker_connections 256; }
http {
  access_log off;
  client_body_temp_path $work/nginx/body;
  proxy_temp_path $work/nginx/proxy;
  fastcgi_temp_path $work/nginx/fastcgi;
  uwsgi_temp_path $work/nginx/uwsgi;
  scgi_temp_path $work/nginx/scgi;
  upstream brevo {
    server 127.0.0.1:$first_port;
    server 127.0.0.1:$second_port;
    keepalive 16;
  }
  server {
    listen 127.0.0.1:$nginx_port;
    client_header_timeout 10s;
    client_body_timeout 10s;
    client_max_body_size 1m;
    location / {
      proxy_pass http://brevo;
      proxy_http_version 1.1;
      proxy_set_header Connection "";
      proxy_next_upstream error timeout http_503;
    }
  }
}
CONF
  nginx -p "$work/nginx" -c "$work/nginx/nginx.conf" 2>nginx/start.txt &
  nginx_pid=$!
  pids+=("$nginx_pid")
  for _ in $(seq 50); do curl -s -o /dev/null "http://127.0.0.1:$nginx_port/health" && break; sleep 0.1; done
  good=0
  for k in $(seq 20); do
    out=$(curl -s -X POST "http://127.0.0.1:$nginx_port/translate" -H 'Content-Type: application/json' \
      -d '{"q":"Tengo dos libros.","source":"es","target":"en"}')
    [ "$out" = '{"translatedText":"I have two books."}' ] && good=$((good + 1))
  done
  check "every request through nginx is answered" $([ "$good" = 20 ]; echo $?) "$good of 20; $(cat nginx/start.txt nginx/logs/error.log 2>/dev/null)"
  kill -QUIT "$nginx_pid"
  wait "$nginx_pid" 2>/dev/null
  check "both servers behind nginx answer" $(grep -q ' POST /translate ' second.log && [ "$(grep -c ' POST /translate ' "$first_log")" -gt 4 ]; echo $?) "$(tail -3 second.log)"
else
  echo "SKIP: nginx is not installed (scripts/setup.sh installs it)"
fi

# SIGTERM: no new connection, the request under way is answered, then the end.
start_server drain.log --jobs 1 --engine "$fake_worker"
curl -s -o slow.txt -w '%{http_code}' -X POST "http://127.0.0.1:$port/translate" \
  -H 'Content-Type: application/json' -d '{"q":"SLOW","source":"es","target":"en"}' >slow_code.txt &
slow=$!
sleep 0.4
kill -TERM "$pid"
wait "$slow"
check "the request under way is answered" $([ "$(cat slow_code.txt)" = 200 ]; echo $?) "$(cat slow_code.txt slow.txt drain.log)"
wait "$pid"
code=$?
check "the server ends with 0 after SIGTERM" $([ $code -eq 0 ]; echo $?) "exit $code: $(cat drain.log)"
curl -s -m 2 -o /dev/null "http://127.0.0.1:$port/health"
check "no connection is taken after the end" $([ $? -ne 0 ]; echo $?)

# An open address without keys is served, with a warning; keys remove it.
"$brevo" serve --listen 0.0.0.0:0 --jobs 1 2>open.log &
open_pid=$!
pids+=("$open_pid")
for _ in $(seq 50); do grep -q listening open.log && break; sleep 0.1; done
kill -TERM "$open_pid"; wait "$open_pid"
check "warning for an open address without keys" $(grep -q 'warning: listening on 0.0.0.0 without --api-keys' open.log; echo $?) "$(cat open.log)"
printf 'a-key-0123456789\n' >keys.txt
"$brevo" serve --listen 0.0.0.0:0 --jobs 1 --api-keys keys.txt 2>keyed.log &
keyed_pid=$!
pids+=("$keyed_pid")
for _ in $(seq 50); do grep -q listening keyed.log && break; sleep 0.1; done
kill -TERM "$keyed_pid"; wait "$keyed_pid"
check "no warning with keys" $(grep -q listening keyed.log && ! grep -q warning keyed.log; echo $?) "$(cat keyed.log)"

out=$("$brevo" serve --listen nowhere 2>&1); code=$?
check "a wrong option gives 2" $([ $code -eq 2 ] && printf '%s' "$out" | grep -q 'ADDRESS:PORT'; echo $?) "$out"
printf 'k 1 %s/missing\n' "$work" >badkeys.txt
out=$("$brevo" serve --listen 127.0.0.1:0 --api-keys badkeys.txt 2>&1); code=$?
check "a key's missing dictionary stops the start" $([ $code -eq 1 ] && printf '%s' "$out" | grep -q 'line 1'; echo $?) "$out"

echo "serve_test: $passes passed, $failures failed"
[ "$failures" -eq 0 ]
