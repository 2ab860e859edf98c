#!/bin/bash
# A stand-in for lorworker that misbehaves on request: a source holding CRASH ends the worker
# in the middle of a run, HANG never answers, SLOW takes a second. Anything else is
# "translated" at once, and SOCKETS answers with the number of sockets the worker holds.
while read -r rules; do
  if grep -q CRASH source.txt; then
    exit 3
  fi
  if grep -q HANG source.txt; then
    sleep 60
  fi
  if grep -q SLOW source.txt; then
    sleep 1
  fi
  if grep -q SOCKETS source.txt; then
    printf 'sockets %s\r\n' "$(find /proc/$$/fd -lname 'socket:*' | wc -l)" > target.txt
    echo done
    continue
  fi
  printf 'translated (rules %s)\r\n' "$rules" > target.txt
  echo done
done
