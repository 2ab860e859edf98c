#!/usr/bin/env python3
"""A front end of the hook library's tests in Python: ctypes loads libbrevodll.so, a socket of
the runtime directory (docs/ipc.md) is its window, named with SETINTERCEPTWINDOW; it waits for
the hot key's command and types "Hello, world." with SENDVIRTUALKEYARRAY.

    python_front_end.py LIBRARY [--no-wait]

--no-wait skips the hot key and only tries to type (for a library loaded without a display).
It prints "ready", then "command N" and "played R"."""
import ctypes
import os
import socket
import struct
import sys

KEY_DOWN = 0x00010000
VK_SHIFT, VK_SPACE, VK_COMMA, VK_PERIOD = 0x10, 0x20, 0xBC, 0xBE


def key_array(text):
    keys = []
    for c in text:
        shift = c.isupper()
        vk = {",": VK_COMMA, ".": VK_PERIOD, " ": VK_SPACE}.get(c, ord(c.upper()))
        if shift:
            keys.append(VK_SHIFT | KEY_DOWN)
        keys += [vk | KEY_DOWN, vk]
        if shift:
            keys.append(VK_SHIFT)
    keys.append(0)
    return (ctypes.c_uint32 * len(keys))(*keys)


def main():
    library = ctypes.CDLL(sys.argv[1])
    library.SENDVIRTUALKEYARRAY.argtypes = [ctypes.POINTER(ctypes.c_uint32)]
    library.SENDVIRTUALKEYARRAY.restype = ctypes.c_int16
    library.SETINTERCEPTWINDOW.argtypes = [ctypes.c_uint32]
    library.SETINTERCEPTWINDOW.restype = ctypes.c_uint32

    runtime = os.environ["LOR_RUNTIME_DIR"]
    os.makedirs(runtime, mode=0o700, exist_ok=True)
    path = os.path.join(runtime, "PYFRONTEND.%d.1" % os.getpid())
    window = socket.socket(socket.AF_UNIX, socket.SOCK_DGRAM)
    window.bind(path)
    try:
        assert library.SETINTERCEPTWINDOW(1) == 1
        print("ready", flush=True)
        if "--no-wait" not in sys.argv:
            window.settimeout(20)
            message, command, _ = struct.unpack("<IIi", window.recv(64)[:12])
            print("command %d message 0x%X" % (command, message), flush=True)
        print("played %d" % library.SENDVIRTUALKEYARRAY(key_array("Hello, world.")), flush=True)
    finally:
        os.unlink(path)


main()
